// A main class made after the display framework announced its context (the partner's page
// starts the game whenever it likes) still hears the context, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/Application.h"

TEST(LateMainClass, AFrameworkViewMadeAfterTheContextAnnouncesItAheadOfTheNextFrame) {
    runtime::Application::Options options;
    options.fixedStep = 1.0 / 64;
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(1024, 768), options);
    auto gyrfal = gyrfal::Gyrfal::create(std::make_shared<gyrfal::RecordingRenderer>());
    app.setGpuLayer(gyrfal);
    int early = 0, late = 0;
    auto first = std::make_shared<GyrfalFrameworkHost>(gyrfal, app);
    first->contextCreated.add([&] { ++early; });
    for (int i = 0; i < 5; ++i) app.runFrame();
    ASSERT_TRUE(gyrfal->contextAnnounced());
    EXPECT_EQ(early, 1);  // a view made before the context hears the framework's own announcement

    // Made inside a frame, before its GPU part, as a page's start-up makes the main class.
    std::shared_ptr<GyrfalFrameworkHost> second;
    std::vector<std::string> heard;
    app.delayNative([&] {
        second = std::make_shared<GyrfalFrameworkHost>(gyrfal, app);
        second->contextCreated.add([&] {
            ++late;
            heard.push_back("context");
        });
        second->frame.add([&] { heard.push_back("frame"); });
        EXPECT_EQ(late, 0);  // never inside the call that made it
    });
    app.runFrame();
    ASSERT_TRUE(second);
    // As a new context is: ahead of the frame it is told in, so that what a listener does for
    // the context comes before what it asked to run at that frame.
    EXPECT_EQ(heard, (std::vector<std::string>{"context", "frame"}));
    for (int i = 0; i < 5; ++i) app.runFrame();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 1);
    first.reset();
    second.reset();
    app.setGpuLayer(nullptr);
}
