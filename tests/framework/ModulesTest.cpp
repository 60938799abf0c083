// The service modules without their native extensions: each logs its look-up failure and
// answers every request at once as unavailable.
#include "FrameworkFakes.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/FrameworkModules.h"

using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

class ModulesTest : public fakes::FrameworkTest {
protected:
    void collect(runtime::EventDispatcher& d, std::initializer_list<const char*> names) {
        for (const char* n : names)
            d.addEventListener(n, [this](const runtime::Event& e) { events.push_back(e.type()); });
    }
    std::vector<std::string> events;
};

TEST_F(ModulesTest, InstanceIsMadeOnceAndSetUpOnlyByIni) {
    auto& a = HalcyardGameCenterModule::instance();
    EXPECT_EQ(&a, &HalcyardGameCenterModule::instance());
    EXPECT_EQ(&a, &facade().gamecenter());
    EXPECT_FALSE(logged("GameCenter::"));
    a.ini();
    EXPECT_EQ(loggedCount("GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"), 1);
}

TEST_F(ModulesTest, GameCentreAnswersEveryRequestWithItsFailureOrCloseEvent) {
    auto& centre = facade().gamecenter();
    collect(centre, {Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                     Events::GAMECENTER_SCORE_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                     Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED});
    centre.ini();
    centre.showLeaderBoard("board01");
    centre.showAchievements();
    centre.submitScoreToLeaderBoard("board01", 10);
    centre.takeAchievement("a01", 100);
    centre.takeAchievement("a01", 100, true);
    centre.resetAchievements();
    EXPECT_FALSE(centre.isUserAuthenticated());
    EXPECT_EQ(events, (std::vector<std::string>{
                          Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                          Events::GAMECENTER_SCORE_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                          Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED}));
}

TEST_F(ModulesTest, RatingSharingAndNotices) {
    auto& rate = facade().ratebox();
    collect(rate, {Events::RATEBOX_RATED});
    rate.ini();
    rate.rate();
    EXPECT_EQ(events, (std::vector<std::string>{Events::RATEBOX_RATED}));
    EXPECT_TRUE(logged("RateBox::Error INI RateBox System. Exctension should be in PACKAGE"));
    auto& social = facade().social();
    social.ini();
    EXPECT_TRUE(logged("HalcyardSocialModule::Error INI HalcyardSocialModule System. Exctension should be in PACKAGE"));
    EXPECT_FALSE(social.isSupported());
    EXPECT_FALSE(social.sendTwitterMessage("hi", "https://x.example"));
    auto& notices = facade().notifications();
    EXPECT_TRUE(logged("Error INI Notification System. Exctension should be in PACKAGE"));
    EXPECT_FALSE(notices.available());
    EXPECT_FALSE(notices.notify(Events::NOTIFICATION_NEW_GAMES, "New Games", "body"));
}

TEST_F(ModulesTest, BannerModulesLogAtEveryCall) {
    auto& admob = facade().admob();
    EXPECT_FALSE(logged("iAds::"));
    EXPECT_FALSE(admob.iniBannerAd("key"));
    EXPECT_FALSE(admob.iniFullScreenAd("key"));
    admob.hideBanner();
    EXPECT_EQ(loggedCount("iAds::Error INI iAds System. Exctension should be in PACKAGE"), 2);
    auto& iad = facade().iadsqerrin();
    collect(iad, {Events::IADS_FAILED});
    iad.iniBannerAd(1);
    iad.iniBannerAd(0);
    EXPECT_FALSE(iad.iniFullScreenAd());
    EXPECT_EQ(events, (std::vector<std::string>{Events::IADS_FAILED, Events::IADS_FAILED}));
    EXPECT_TRUE(logged("iAds::Disabled"));
    auto& stage = facade().iads();
    stage.iniBannerAd(2);
    EXPECT_FALSE(stage.iniFullScreenAd());
    EXPECT_EQ(loggedCount("iAds::Error INI iAds System. Exctension should be in PACKAGE"), 6);
}

TEST_F(ModulesTest, InterstitialInABrowserErrsAtOnceAndNeverShows) {
    host->player = "PlugIn";
    relaunch();
    auto& ad = facade().interstitial();
    collect(ad, {Events::INTERSTITIAL_ERROR, Events::INTERSTITIAL_VIEW_CLOSED});
    iniFacade();
    EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR}));
    EXPECT_FALSE(ad.isReady());
    ad.show(true);
    ad.show();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), Events::INTERSTITIAL_VIEW_CLOSED);
}

TEST_F(ModulesTest, InstalledInterstitialLoadsItsSettingsOverHttpsAndStaysUnready) {
    auto& ad = facade().interstitial();
    collect(ad, {Events::INTERSTITIAL_ERROR});
    iniFacade();
    EXPECT_TRUE(events.empty());
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR}));
    EXPECT_NE(std::find(host->requested.begin(), host->requested.end(),
                        "https://assets.portal.example/ads/mobile/com.halcyard.vardemont/promo.xml"),
              host->requested.end());
    EXPECT_FALSE(ad.isReady());
}

TEST_F(ModulesTest, MoreGamesKeepsItsMapAndRefreshesAtMostOncePerSecond) {
    auto& more = HalcyardMoreGamesModule::instance();
    int merged = 0;
    more.addEventListener(Events::MODULE_MOREGAMES_INITIALIZED, [&](const runtime::Event&) { ++merged; });
    host->ms = 5000;
    iniFacade();
    EXPECT_TRUE(more.loading());
    frames(2);
    EXPECT_EQ(merged, 1);
    EXPECT_TRUE(logged("Error loading "));
    EXPECT_TRUE(facade().getLocalStore("games"));
    auto requests = host->requested.size();
    host->ms += 500;
    facade().update();
    EXPECT_EQ(host->requested.size(), requests);
    host->ms += 1000;
    host->activated.dispatch();  // the facade refreshes on activation
    EXPECT_EQ(host->requested.size(), requests + 1);
    facade().natificate();
}

TEST_F(ModulesTest, DevicesClassifyByTheOperatingSystemText) {
    struct Case {
        const char* version;
        const char* performance;
        bool high;
    } cases[] = {
        {"LNX 1,0", "ios_high_perf", true},
        {"IOS 7,0 iPhone3,1", "ios_small_perf", false},
        {"IOS 7,0 iPhone5,2", "ios_high_perf", true},
        {"AND 4,0 GT-I9000", "android_high_perf", true},
    };
    for (auto& c : cases) {
        host->version = c.version;
        relaunch();
        iniFacade();
        EXPECT_EQ(facade().devices().performanceClass(), c.performance) << c.version;
        EXPECT_EQ(facade().devices().isHighDevicePerfomance(), c.high) << c.version;
    }
}

}  // namespace
