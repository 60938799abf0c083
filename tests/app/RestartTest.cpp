// Two start-ups of the whole game in one process, the one reset between them: the second run
// must be the first again, line for line of its log and pixel for pixel of its main menu.
// Anything that survives the reset (a singleton, a static, a listener) shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GameEnv.h"
#include "WaitFor.h"
#include "backend/sdl/SdlBackend.h"
#include "runtime/Backend.h"

namespace {

struct StartUp {
    std::vector<std::string> log;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

// The game from its start to the main menu on an offscreen window, and a picture of the menu
// once it has stood for half a second.
StartUp startToMainMenu() {
    StartUp run;
    testing_support::GameEnv env;
    std::string error;
    auto backend = backend::SdlBackend::create(true, 1024, 768, error);
    EXPECT_TRUE(backend) << error;
    if (!backend) return run;
    GameDriver::Options options;
    options.app.seed = 3;
    options.app.fixedStep = 1.0 / 60;
    auto driver = GameDriver::create(std::move(backend), std::move(options), error);
    EXPECT_TRUE(driver) << error;
    if (!driver) return run;
    // The atlases decode on worker threads: wait by wall time, then count frames.
    testing_support::runUntil([&] { driver->step(); }, [&] { return driver->started(); });
    EXPECT_TRUE(driver->started());
    const long shot = driver->frame() + 30;
    driver->frameDrawn.add([&](GameDriver& d) {
        if (d.frame() == shot) {
            EXPECT_TRUE(d.app().backend().readPixels(run.pixels, run.width, run.height));
        }
    });
    while (driver->frame() <= shot) driver->step();
    driver.reset();  // the one reset, then the application
    run.log = env.lines();
    return run;
}

TEST(Restart, ASecondStartUpInOneProcessIsTheFirstAgain) {
    StartUp first = startToMainMenu();
    StartUp second = startToMainMenu();
    ASSERT_FALSE(first.log.empty());
    ASSERT_FALSE(first.pixels.empty());
    EXPECT_EQ(second.log.size(), first.log.size());
    for (std::size_t i = 0; i < first.log.size() && i < second.log.size(); ++i)
        if (second.log[i] != first.log[i]) {
            ADD_FAILURE() << "log line " << i << " differs:\n  first:  " << first.log[i] << "\n  second: " << second.log[i];
            break;
        }
    ASSERT_EQ(second.width, first.width);
    ASSERT_EQ(second.height, first.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.pixels.size() && i < second.pixels.size(); ++i)
        differing += first.pixels[i] != second.pixels[i];
    EXPECT_EQ(differing, 0u);
    std::filesystem::create_directories("build/pictures");
    runtime::writePng("build/pictures/restart_first.png", first.pixels, first.width, first.height);
    runtime::writePng("build/pictures/restart_second.png", second.pixels, second.width, second.height);
}

}  // namespace
