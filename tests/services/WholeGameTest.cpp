// The desktop game whole, in one process, with the desktop's real web loader and notifier:
// with the asset host on a loopback HTTPS server that serves a promotion and a catalogue, the
// interstitial comes up over the fail popup (the road a battle's end takes) and a game new
// since the last launch is announced once when the window is minimised; with the edition's
// placeholder host neither happens, and the log says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "GameEnv.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "runtime/Embedded.h"
#include "settings/EditionSettings.h"
#include "LoopbackHttps.h"
#include "SessionBus.h"
#include "StartChain.h"
#include "TempFolder.h"
#include "TestPictures.h"
#include "Vardemont.h"
#include "WaitFor.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/DbusNotifier.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "gyrfal/Button.h"
#include "gyrfal/DisplayHost.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/LocalStore.h"
#include "settings/GV.h"
#include "singletons/POPUP.h"

namespace {

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.ok(error)) << error;
        // The launches' stores are this run's alone: the other test here, run beside it, starts
        // from an empty folder and would otherwise wipe the catalogue the first launch stored.
        folder.emplace("whole-game");
        ASSERT_FALSE(folder->path().empty());
        dir = folder->path();
        if (!bus.start(error)) GTEST_SKIP() << error;
        ASSERT_TRUE(service.start(bus.address(), error)) << error;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    }
    void TearDown() override {
        stop();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        folder.reset();
    }
    // One launch of the desktop game; `host`: the edition's asset host (empty: the built-in).
    void launch(const std::string& host) {
        stop();
        if (!host.empty()) EditionSettings::overrideForTests({{"assetHost", host}});
        runtime::DebugLog::setQuiet(true);
        capture = std::make_unique<runtime::DebugLog::Capture>();
        runtime::Application::Options options;
        options.seed = 5;
        options.fixedStep = 1.0 / 60;
        options.stores = runtime::Application::Options::Stores::Files;
        options.storeDir = dir;
        const std::string ca = server.authorityFile();
        options.services = [ca] {
            auto services = runtime::PlatformServices::create();
            services.web->setTestAuthorities(ca);
            return services;
        };
        app = std::make_unique<runtime::Application>(std::make_unique<backend::HeadlessBackend>(1024, 768), options);
        std::string error;
        display = gyrfal::DisplayHost::create(*app, error);
        ASSERT_TRUE(display) << error;
        chain = StartChain::begin(*app, *display);
        ASSERT_TRUE(until([] { return Vardemont::started || Vardemont::fatal; }));
        ASSERT_TRUE(Vardemont::started);
    }
    void stop() {
        chain.preloader.reset();
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        if (app) app->setGpuLayer(nullptr);
        // The game's singletons hold the application and the display: they go first.
        testing_support::GameEnv::reset();
        runtime::clearEmbeddedOverrides();
        display.reset();
        chain.framework.reset();
        app.reset();
        runtime::setStoreOpener({});
        capture.reset();
        runtime::DebugLog::setQuiet(false);
    }
    template <class F>
    bool until(F done) {
        return testing_support::runUntil([this] { app->runFrame(); }, done, 90);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    void tap(float x, float y) {
        using K = runtime::BackendEvent::Kind;
        auto& b = app->backend();
        auto p = display->gyrfal()->viewport().designToWindow(x, y, b.windowWidth(), b.windowHeight(), b.drawableWidth(),
                                                              b.drawableHeight());
        for (K kind : {K::PointerDown, K::PointerUp}) {
            runtime::BackendEvent e{kind};
            e.x = p.x;
            e.y = p.y;
            app->injectEvent(e);
            frames(2);
        }
    }
    void minimise() {
        app->injectEvent({runtime::BackendEvent::Kind::Minimized});
        frames(2);
    }
    bool logged(const std::string& fragment) const {
        for (const auto& l : capture->lines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    void serve(const std::vector<std::string>& games) {
        const std::string promo =
            "<promo><item><version>1.0.0</version><repeat>10</repeat><full><web><url>https://www.portal.example/promo"
            "</url><image>" +
            server.base() + "/promo.png</image></web></full></item></promo>";
        server.serve("/ads/mobile/com.halcyard.vardemont/promo.xml", promo);
        server.serve("/promo.png", testing_support::solidPng(400, 300, 0xFF2060C0));
        std::string catalogue = "<games>";
        for (const auto& id : games)
            catalogue += "<game><id>" + id + "</id><image>" + server.base() + "/" + id +
                         ".png</image><web><version>1.0.0</version><url>https://www.portal.example/" + id +
                         "</url></web></game>";
        server.serve("/api/xml/mobile/games.xml", catalogue + "</games>");
    }
    // The fail popup as a lost battle opens it, and its way on to the map.
    void failBattle() {
        GV::currentLevel = 1;
        POPUP::instance().showFail([] {});
        frames(2);
    }

    testing_support::LoopbackHttps server;
    testing_support::SessionBus bus;
    testing_support::RecordingNotifications service;
    std::optional<testing_support::TempFolder> folder;
    std::string dir;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::DisplayHost> display;
    StartChain chain;
    std::unique_ptr<runtime::DebugLog::Capture> capture;
};

TEST_F(WholeGameTest, ALoopbackAssetHostBringsTheInterstitialAfterABattleAndOneNoticeOfANewGame) {
    serve({"com.halcyard.lanternkeep"});
    launch(server.base());  // the first launch on this machine has seen every game listed
    ASSERT_TRUE(until([] { return HalcyardMoreGamesModule::instance().initialized(); }));
    minimise();
    frames(10);
    EXPECT_TRUE(service.calls().empty());

    serve({"com.halcyard.lanternkeep", "com.halcyard.saltmarshrun"});
    launch(server.base());
    auto& ad = HalcyardInterstitialModule::instance();
    ASSERT_TRUE(until([&] { return ad.isReady() && HalcyardMoreGamesModule::instance().initialized(); }));
    failBattle();
    ASSERT_TRUE(ad.showing());
    auto stage = display->gyrfal()->stage();
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad.layer()) << "above the fail popup";
    ASSERT_TRUE(until([&] { return ad.closeButton() != nullptr; }));
    auto close = ad.closeButton();
    tap(close->x() + close->width() / 2, close->y() + close->height() / 2);
    ASSERT_TRUE(until([&] { return !ad.layer(); }));
    EXPECT_FALSE(ad.showing());

    minimise();
    ASSERT_TRUE(until([&] { return !service.calls().empty(); }));
    frames(20);
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].summary, "New Games");
    EXPECT_TRUE(logged("system sendNotification notifications_new_games 1"));
}

TEST_F(WholeGameTest, ThePlaceholderHostBringsNeitherAndSaysWhy) {
    launch("");
    launch("");  // a second launch: the built-in catalogue was seen in the first
    auto& ad = HalcyardInterstitialModule::instance();
    frames(30);
    failBattle();
    EXPECT_FALSE(ad.showing());
    minimise();
    frames(20);
    EXPECT_TRUE(service.calls().empty());
    EXPECT_TRUE(server.requested().empty());
    EXPECT_TRUE(logged("HalcyardInterstitial::the edition's asset host is a placeholder; no promotion is loaded"));
    EXPECT_TRUE(logged("HalcyardMoreGames::the edition's asset host is a placeholder; the catalogue is not downloaded"));
}

}  // namespace
