// The autoplay's report is what a soak or a sweep reads: a run whose report cannot be written
// (a full disk) must not end as a success with lines missing.
#include <gtest/gtest.h>

#include <cstdio>

#include "GameDriver.h"
#include "GameEnv.h"
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessBackend.h"
#include "runtime/DebugLog.h"

namespace {

TEST(AutoplayReport, ARunWhoseReportCannotBeWrittenStopsAndFails) {
    testing_support::GameEnv env;
    GameDriver::Options options;
    options.app.seed = 3;
    options.app.fixedStep = 1.0 / 60;
    options.draw = false;
    std::string error;
    auto driver = GameDriver::create(std::make_unique<backend::HeadlessBackend>(1024, 768), std::move(options), error);
    ASSERT_TRUE(driver) << error;
    // Every write to it fails as on a full disk.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_TRUE(full);
    runtime::DebugLog::Capture log;
    int code = -1;
    long frames = 0;
    const long limit = 60L * 60 * 30 * 4;
    {
        Autoplay::Options bot;
        bot.battles = 3;
        bot.level = 2;
        Autoplay autoplay(*driver, bot, full);
        while (driver->step() && driver->frame() < limit) {
        }
        frames = driver->frame();
        autoplay.finish();
        code = autoplay.exitCode();
    }
    std::fclose(full);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.contains("Autoplay: the report cannot be written"));
    // It stopped at its first line, the first battle's, and quit by itself.
    EXPECT_TRUE(log.contains("the run stops"));
    EXPECT_TRUE(log.contains("the run stopped after 1 of 3 battles"));
    EXPECT_LT(frames, limit);
}

}  // namespace
