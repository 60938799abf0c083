// The runtime-kind class's older helpers: its unrounded fit, device detection and small
// viewport, orientation from the stage, and what its display framework does at each context.
#include "FrameworkFakes.h"
#include "framework/GyrfalGameGlobal.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"

using framework::ViewRect;

namespace {

class GameGlobalTest : public fakes::FrameworkTest {
protected:
    GyrfalGameGlobal& global() { return GyrfalGameGlobal::instance(); }
    // A fresh object over the host as it is now.
    void remake() { relaunch(); }
    void expectNear(const ViewRect& got, const ViewRect& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.width, want.width, 1e-9) << what;
        EXPECT_NEAR(got.height, want.height, 1e-9) << what;
    }
    // Counts gyrfalReady on a fresh event bus.
    void listenReady() {
        GV::game_signals = std::make_shared<GameSignals>();
        GV::game_signals->gyrfalReady.add([this] { ++ready; });
    }
    int ready = 0;
};

TEST_F(GameGlobalTest, FitIsTheWholeDesignCentredAndUnrounded) {
    struct Case {
        double w, h;
        ViewRect fit;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},
        {2048, 1536, {0, 0, 2048, 1536}},
        {1136, 640, {(1136 - 2560.0 / 3) / 2, 0, 2560.0 / 3, 640}},
        {480, 320, {(480 - 1280.0 / 3) / 2, 0, 1280.0 / 3, 320}},
        {800, 480, {80, 0, 640, 480}},
        {768, 1024, {0, 224, 768, 576}},
        {1000, 1000, {0, 125, 1000, 750}},
        {0, 768, {0, 0, 0, 0}},
        {-5, 100, {0, 0, 0, 0}},
    };
    // The facade's crop mode does not reach this fit: it always shows the whole design.
    iniFacade("no_border");
    for (auto& c : cases) {
        auto what = framework::plainNumber(c.w) + "x" + framework::plainNumber(c.h);
        expectNear(GyrfalGameGlobal::transformViewPort(c.w, c.h), c.fit, what);
    }
    EXPECT_EQ(GyrfalGameGlobal::gameResolution(), (ViewRect{0, 0, 1024, 768}));
}

TEST_F(GameGlobalTest, OrientationComesFromTheStageSize) {
    struct Case {
        double w, h;
        bool portrait, landscape;
    } cases[] = {{768, 1024, true, false}, {1024, 768, false, true}, {800, 800, false, false}};
    for (auto& c : cases) {
        host->stage = {c.w, c.h};
        EXPECT_EQ(global().portrait(), c.portrait) << c.w << "x" << c.h;
        EXPECT_EQ(global().landscape(), c.landscape) << c.w << "x" << c.h;
    }
}

TEST_F(GameGlobalTest, DeviceKindAndSmallViewport) {
    struct Case {
        double screenW, screenH, stageW, stageH;
        bool iPad;
        ViewRect viewPort;
    } cases[] = {
        {768, 1024, 768, 1024, true, {0, 0, 384, 512}},     // small iPad, portrait
        {1024, 768, 1024, 768, true, {0, 0, 512, 384}},     // small iPad, landscape
        {2048, 1536, 2048, 1536, true, {0, 0, 512, 384}},   // large iPad
        {1536, 2048, 1536, 2048, true, {0, 0, 384, 512}},
        {640, 1136, 640, 1136, false, {0, 0, 320, 480}},    // phone, portrait
        {1136, 640, 1136, 640, false, {0, 0, 480, 320}},
        {1024, 1366, 1024, 1366, false, {0, 0, 320, 480}},  // neither row's shorter side
        {480, 320, 400, 400, false, {0, 0, 480, 320}},      // a square stage is not portrait
    };
    for (auto& c : cases) {
        host->screen = {c.screenW, c.screenH};
        host->stage = {c.stageW, c.stageH};
        remake();
        EXPECT_EQ(global().iPad(), c.iPad) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(global().viewPort(), c.viewPort) << c.screenW << "x" << c.screenH;
        // Computed once: a later screen or stage changes nothing.
        host->screen = {c.screenH + 1, c.screenW + 1};
        host->stage = {c.stageH + 1, c.stageW};
        EXPECT_EQ(global().iPad(), c.iPad) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(global().viewPort(), c.viewPort) << c.screenW << "x" << c.screenH;
    }
    EXPECT_EQ(GyrfalGameGlobal::fullScreenTable().at(GyrfalGameGlobal::IPHONE).height, 1024);
    EXPECT_EQ(GyrfalGameGlobal::deviceTable().at(GyrfalGameGlobal::IPAD).height, 512);
}

TEST_F(GameGlobalTest, ScreenAndStageFitsAreLaidOutByTheStageAndKept) {
    host->screen = {1136, 640};
    host->stage = {640, 1136};  // a portrait stage lays the screen out portrait too
    EXPECT_EQ(global().viewPortFillScreen(), (ViewRect{0, 328, 640, 480}));
    EXPECT_EQ(global().viewPortStage(), (ViewRect{0, 328, 640, 480}));
    host->screen = {1024, 768};
    host->stage = {1024, 768};
    EXPECT_EQ(global().viewPortFillScreen(), (ViewRect{0, 328, 640, 480}));
    EXPECT_EQ(global().viewPortStage(), (ViewRect{0, 328, 640, 480}));

    // A stage not laid out yet has no fit, and that is not kept.
    host->stage = {0, 0};
    remake();
    EXPECT_EQ(global().viewPortStage(), (ViewRect{}));
    host->stage = {800, 480};
    EXPECT_EQ(global().viewPortStage(), (ViewRect{80, 0, 640, 480}));
}

TEST_F(GameGlobalTest, StageIsHeldAsGiven) {
    EXPECT_EQ(global().stage(), nullptr);
    auto stage = runtime::NativeStage::create();
    global().setStage(stage);
    EXPECT_EQ(global().stage(), stage);
}

TEST_F(GameGlobalTest, InstalledContextSetsStageFitsStartsAndAnnouncesEachTime) {
    host->screen = {1136, 640};
    host->stage = {1136, 640};
    listenReady();
    global().setGyrfal(gyrfal);
    ASSERT_TRUE(gyrfal->configured);
    EXPECT_FALSE(gyrfal->configured->multitouch);
    EXPECT_TRUE(gyrfal->configured->errorChecking);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(gyrfal->running);

    gyrfal->contextCreated.dispatch();
    EXPECT_EQ(gyrfal->stageW, 1024);
    EXPECT_EQ(gyrfal->stageH, 768);
    expectNear(gyrfal->view, {(1136 - 2560.0 / 3) / 2, 0, 2560.0 / 3, 640}, "full screen");
    EXPECT_TRUE(gyrfal->running);
    EXPECT_EQ(ready, 1);

    host->deactivated.dispatch();
    EXPECT_FALSE(gyrfal->running);
    host->activated.dispatch();
    EXPECT_TRUE(gyrfal->running);

    // A lost and recreated context: announced again; the activation listeners stay single.
    gyrfal->stageW = 0;
    gyrfal->contextCreated.dispatch();
    EXPECT_EQ(gyrfal->stageW, 1024);
    EXPECT_EQ(ready, 2);
    int stops = gyrfal->stops;
    host->deactivated.dispatch();
    EXPECT_EQ(gyrfal->stops, stops + 1);

    // The installed program keeps the full-screen fit through resizes.
    host->activated.dispatch();
    auto view = gyrfal->view;
    host->stage = {500, 500};
    gyrfal->stageResized.dispatch();
    EXPECT_EQ(gyrfal->view, view);
    EXPECT_EQ(ready, 2);
}

TEST_F(GameGlobalTest, BrowserContextFitsTheStageAndRefitsOnResize) {
    host->player = "PlugIn";
    host->version = "WEB 1,0";
    host->screen = {1920, 1080};
    host->stage = {1024, 768};
    listenReady();
    global().setGyrfal(gyrfal);
    gyrfal->contextCreated.dispatch();
    EXPECT_EQ(gyrfal->view, (ViewRect{0, 0, 1024, 768}));
    EXPECT_TRUE(gyrfal->running);
    EXPECT_EQ(ready, 1);

    host->stage = {800, 480};
    gyrfal->stageResized.dispatch();
    EXPECT_EQ(gyrfal->view, (ViewRect{80, 0, 640, 480}));
    EXPECT_EQ(global().viewPortStage(), (ViewRect{80, 0, 640, 480}));
    EXPECT_EQ(ready, 1);

    // A stage shrunk to nothing keeps the last fit.
    host->stage = {0, 0};
    gyrfal->stageResized.dispatch();
    EXPECT_EQ(gyrfal->view, (ViewRect{80, 0, 640, 480}));
    EXPECT_TRUE(logged("no area to show the game in"));

    // A page does not stop rendering on deactivation.
    host->deactivated.dispatch();
    EXPECT_TRUE(gyrfal->running);
}

TEST_F(GameGlobalTest, ContextWithoutAnEventBusStillStartsRendering) {
    global().setGyrfal(gyrfal);
    gyrfal->contextCreated.dispatch();
    EXPECT_TRUE(gyrfal->running);
    EXPECT_TRUE(logged("gyrfalReady not sent"));
}

TEST_F(GameGlobalTest, AReplacedDisplayFrameworkIsLetGo) {
    listenReady();
    global().setGyrfal(gyrfal);
    gyrfal->contextCreated.dispatch();
    auto next = std::make_shared<fakes::FakeGyrfal>();
    global().setGyrfal(next);
    gyrfal->contextCreated.dispatch();
    EXPECT_EQ(ready, 1);
    host->deactivated.dispatch();
    EXPECT_TRUE(gyrfal->running);

    next->contextCreated.dispatch();
    EXPECT_EQ(ready, 2);
    host->deactivated.dispatch();
    EXPECT_FALSE(next->running);
    EXPECT_EQ(next->stops, 1);
}

}  // namespace
