// The whole start-up chain in one process on the headless runtime: one start whatever the
// display framework's contexts do afterwards, and the browser's error screen.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "WaitFor.h"

#include "GameEnv.h"

#include "Preloader.h"
#include "StartChain.h"
#include "Vardemont.h"
#include "backend/headless/HeadlessBackend.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "gyrfal/DisplayHost.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/FileLocalStore.h"
#include "runtime/LocalStore.h"
#include "runtime/native/NativeStage.h"
#include "screens/ScreensManager.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/SOUND_MANAGER.h"

namespace {

class MainClassTest : public ::testing::Test {
protected:
    // `storeDir`: keep the stores in files there, as launches on one machine do.
    void start(const std::string& player, const std::string& storeDir = "") {
        env.emplace();
        auto backend = std::make_unique<backend::HeadlessBackend>(1024, 768);
        backend->setPlayerType(player);
        runtime::Application::Options options;
        options.seed = 5;
        options.fixedStep = 1.0 / 60;
        if (!storeDir.empty()) {
            options.stores = runtime::Application::Options::Stores::Files;
            options.storeDir = storeDir;
        }
        app = std::make_unique<runtime::Application>(std::move(backend), options);
        std::string error;
        display = gyrfal::DisplayHost::create(*app, error);
        ASSERT_TRUE(display) << error;
        chain = StartChain::begin(*app, *display);
    }
    void runUntilStarted() {
        testing_support::runUntil([&] { app->runFrame(); }, [] { return Vardemont::started || Vardemont::fatal; });
        ASSERT_TRUE(Vardemont::started) << (Vardemont::fatal ? *Vardemont::fatal : "not started");
    }
    // The framework's store is named by the descriptor's id in lower case.
    static inline const std::string kFrameworkStore =
        std::string("com.halcyard.vardemont") + HalcyardGameFrameworkAddons::STORE_SUFFIX;
    // The crash flag as the framework's store holds it: -1 when absent.
    static double crashFlag() {
        auto store = runtime::openLocalStore(kFrameworkStore);
        auto* v = store->data().find("_crash");
        return v && v->number() ? *v->number() : -1;
    }
    int logged(const std::string& line) const {
        int n = 0;
        for (auto& l : env->lines()) n += l == line;
        return n;
    }
    void TearDown() override { stop(); }
    void stop() {
        chain.preloader.reset();
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        if (app) app->setGpuLayer(nullptr);
        // The one reset, before the application that the game's singletons hold goes.
        env.reset();
        display.reset();
        chain.framework.reset();
        app.reset();
    }

    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::DisplayHost> display;
    StartChain chain;
    std::optional<testing_support::GameEnv> env;
};

TEST_F(MainClassTest, ALaterContextStartsNothingAgain) {
    start("Desktop");
    EXPECT_EQ(crashFlag(), -1);  // a first launch on this machine
    int ready = 0;
    HalcyardGameFrameworkAddons::instance().addEventListener(HalcyardGameFrameworkAddonsEvents::READY,
                                                             [&ready](runtime::Event&) { ++ready; });
    runUntilStarted();
    auto manager = GV::screenManager;
    auto layer = manager->container();
    auto gyrfal = display->gyrfal();
    EXPECT_EQ(gyrfal->stage()->getChildIndex(layer.get()), 1);  // directly above the root Game
    gyrfal->contextLost();
    gyrfal->contextRestored();
    for (int i = 0; i < 30; ++i) app->runFrame();
    EXPECT_EQ(GV::screenManager, manager);
    EXPECT_EQ(manager->container(), layer);
    EXPECT_EQ(logged("!!!!"), 1);
    EXPECT_EQ(logged("start UI"), 1);
    EXPECT_EQ(logged("system ADD  magic1"), 1);  // no second depositary queued
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(crashFlag(), 2);  // the queue was worked through
}

TEST_F(MainClassTest, ALaunchAfterOneThatDiedWhileLoadingIsMarkedCrashed) {
    // A folder of this run's own: runs in other worktrees use the same temporary folder.
    testing_support::TempFolder folder("crash-flag");
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    {
        // What a launch that died before its first queue was worked through leaves behind.
        auto left = runtime::FileLocalStore::open(dir, kFrameworkStore);
        left->data().set("_crash", runtime::Value(0));
        ASSERT_TRUE(left->flush());
    }
    start("Desktop", dir);
    runUntilStarted();
    EXPECT_EQ(crashFlag(), 1);  // and so it stays; only Android lowers the asset scale for it
    EXPECT_TRUE(HalcyardGameFrameworkDepositaryManager::instance().isCrashed());
    EXPECT_EQ(HalcyardGameFrameworkAddons::instance().getScale(), 1);
    stop();

    start("Desktop", dir);
    runUntilStarted();
    EXPECT_EQ(crashFlag(), 1);
    stop();
}

TEST_F(MainClassTest, DeactivationMutesAndActivationGivesBackTheVolumesKeptFirst) {
    start("Desktop");
    runUntilStarted();
    auto& sound = SOUND_MANAGER::instance();
    sound.setCurrentVolumeSound(0.6);
    sound.setCurrentVolumeMusic(0.4);
    auto& facade = HalcyardGameFrameworkAddons::instance();
    app->dispatchEventWith(runtime::Application::Deactivate);
    EXPECT_EQ(sound.currentVolumeSound(), 0);
    EXPECT_EQ(sound.currentVolumeMusic(), 0);
    // A second deactivation before any activation must not keep the muted volumes.
    facade.dispatchEventWith(HalcyardGameFrameworkAddonsEvents::GYRFAL_DIACTIVATE);
    app->dispatchEventWith(runtime::Application::Activate);
    EXPECT_DOUBLE_EQ(sound.currentVolumeSound(), 0.6);
    EXPECT_DOUBLE_EQ(sound.currentVolumeMusic(), 0.4);
    EXPECT_EQ(logged("PAUSE ON"), 2);
    EXPECT_EQ(logged("PAUSE OFF"), 1);
}

TEST_F(MainClassTest, APageWithoutAContextShowsTheErrorScreen) {
    start("PlugIn");
    for (int i = 0; i < 5; ++i) app->runFrame();  // the plain path creates the main class
    ASSERT_TRUE(chain.preloader->mainClassCreated());
    int before = display->nativeStage()->numChildren();
    HalcyardGameFrameworkAddons::instance().dispatchEventWith(HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_ERROR);
    EXPECT_EQ(logged("EMBED WITH ERRORS (check direct mode in HTML)"), 1);
    EXPECT_EQ(display->nativeStage()->numChildren(), before + 1);  // the "AssetError" clip on top
    EXPECT_EQ(display->nativeStage()->scaleMode(), runtime::NativeStage::ScaleMode::ExactFit);
}

TEST_F(MainClassTest, TheInstalledProgramEndsWithoutAContext) {
    start("Desktop");
    for (int i = 0; i < 5; ++i) app->runFrame();
    HalcyardGameFrameworkAddons::instance().dispatchEventWith(HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_ERROR);
    ASSERT_TRUE(Vardemont::fatal);
}

}  // namespace
