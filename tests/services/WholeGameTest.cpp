// The desktop game whole, in one process, with the desktop's real web loader and notifier:
// with the asset host on a loopback HTTPS server that serves a promotion and a catalogue, a
// real battle played to its end popup through the touch path brings the interstitial up over
// that popup, and a game new since the last launch is announced once when the window is
// minimised; with the edition's placeholder host neither happens, and the log says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "GameEnv.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "runtime/Embedded.h"
#include "settings/EditionSettings.h"
#include "LoopbackHttps.h"
#include "SessionBus.h"
#include "GameDriver.h"
#include "autoplay/Autoplay.h"
#include "TempFolder.h"
#include "TestPictures.h"
#include "Vardemont.h"
#include "WaitFor.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/DbusNotifier.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "gyrfal/Button.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/Application.h"
#include "runtime/PlatformServices.h"
#include "runtime/DebugLog.h"
#include "runtime/LocalStore.h"
#include "settings/GV.h"
#include "screens/elements/CustomSprite.h"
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
        shortFirstLevel();
        runtime::DebugLog::setQuiet(true);
        capture = std::make_unique<runtime::DebugLog::Capture>();
        GameDriver::Options options;
        options.app.seed = 5;
        options.app.fixedStep = 1.0 / 60;
        options.app.stores = runtime::Application::Options::Stores::Files;
        options.app.storeDir = dir;
        const std::string ca = server.authorityFile();
        options.app.services = [ca] {
            auto services = runtime::PlatformServices::create();
            services.web->setTestAuthorities(ca);
            return services;
        };
        options.draw = false;  // nobody looks at the pixels; the display tree is what is checked
        std::string error;
        driver = GameDriver::create(std::make_unique<backend::HeadlessBackend>(1024, 768), std::move(options), error);
        ASSERT_TRUE(driver) << error;
        ASSERT_TRUE(until([] { return Vardemont::started || Vardemont::fatal; }));
        ASSERT_TRUE(Vardemont::started);
    }
    void stop() {
        autoplay.reset();
        if (HalcyardGameFrameworkAddons::exists()) HalcyardGameFrameworkAddons::instance().setGyrfal(nullptr);
        // The driver's one reset drops the game's singletons before the display and the application.
        driver.reset();
        runtime::clearEmbeddedOverrides();
        runtime::setStoreOpener({});
        capture.reset();
        runtime::DebugLog::setQuiet(false);
    }
    // Steps through the driver, as the program does (the autoplay looks at every frame).
    template <class F>
    bool until(F done) {
        return testing_support::runUntil([this] { driver->step(); }, done, 90);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) driver->step();
    }
    // A press and release at a design-space point through the backend's pointer events.
    void tap(float x, float y) {
        driver->touchDown(x, y);
        frames(2);
        driver->touchUp(x, y);
        frames(2);
    }
    void minimise() {
        driver->app().injectEvent({runtime::BackendEvent::Kind::Minimized});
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
    // The first level with the computer's army at a thirtieth of its strength: a real battle
    // that the player's first attack ends.
    static void shortFirstLevel() {
        std::string levels(*runtime::embeddedFile("rules/levels.xml"));
        const std::string weak = "koefWeak=\"0.6\"";
        const auto at = levels.find(weak);
        ASSERT_NE(at, std::string::npos);
        levels.replace(at, weak.size(), "koefWeak=\"0.02\"");
        runtime::overrideEmbeddedFile("rules/levels.xml", levels);
    }
    // A real battle of the first level on a fresh profile, played to its end popup by the
    // autoplay's bot through the touch path, the computer playing the other side. Answers the
    // battle's report line.
    nlohmann::json playBattle() {
        report.reset(std::tmpfile());
        EXPECT_TRUE(report);
        if (!report) return {};
        Autoplay::Options o;
        o.level = 1;
        o.skill = 1;
        autoplay = std::make_unique<Autoplay>(*driver, o, report.get());
        // Frames, not wall time, at most the autoplay's own limit of a battle.
        const long most = static_cast<long>(Autoplay::MAX_BATTLE_SECONDS * 60);
        for (long f = 0; f < most && !autoplay->finished(); ++f) driver->step();
        EXPECT_TRUE(autoplay->finished());
        EXPECT_EQ(autoplay->exitCode(), 0) << "the battle stalled";
        std::rewind(report.get());
        char line[8192] = {};
        if (!std::fgets(line, sizeof line, report.get())) return {};
        auto battle = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(battle.contains("winner")) << line;
        RecordProperty("battle", line);
        EXPECT_TRUE(POPUP::instance().isShown()) << "the battle ends with its popup";
        return battle;
    }

    testing_support::LoopbackHttps server;
    testing_support::SessionBus bus;
    testing_support::RecordingNotifications service;
    std::optional<testing_support::TempFolder> folder;
    std::string dir;
    std::unique_ptr<GameDriver> driver;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> report{nullptr, &std::fclose};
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
    const auto battle = playBattle();
    ASSERT_TRUE(ad.showing()) << "the end of the battle asked for the interstitial";
    EXPECT_TRUE(logged("HalcyardInterstitial::countdown"));
    auto& popup = POPUP::instance();
    auto stage = driver->stage();
    frames(2);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad.layer()) << "above the end popup";
    EXPECT_LT(stage->getChildIndex(popup.panel().get()), stage->getChildIndex(ad.layer().get()));
    ASSERT_TRUE(until([&] { return ad.closeButton() != nullptr; }));
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad.layer());
    auto close = ad.closeButton();
    tap(close->x() + close->width() / 2, close->y() + close->height() / 2);
    ASSERT_TRUE(until([&] { return !ad.layer(); }));
    EXPECT_FALSE(ad.showing());
    EXPECT_TRUE(popup.isShown()) << "the end popup stays; the battle's winner: " << battle.value("winner", "?");
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), popup.panel());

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
    playBattle();
    EXPECT_FALSE(ad.isReady());
    EXPECT_FALSE(ad.showing());
    EXPECT_FALSE(ad.layer());
    minimise();
    frames(20);
    EXPECT_TRUE(service.calls().empty());
    EXPECT_TRUE(server.requested().empty());
    EXPECT_TRUE(logged("HalcyardInterstitial::the edition's asset host is a placeholder; no promotion is loaded"));
    EXPECT_TRUE(logged("HalcyardMoreGames::the edition's asset host is a placeholder; the catalogue is not downloaded"));
}

}  // namespace
