// The service modules without their native extensions: each logs its look-up failure and
// answers every request at once as unavailable.
#include "FrameworkFakes.h"
#include "ScriptedServices.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/ExtensionBackends.h"
#include "framework/extensions/FrameworkModules.h"
#include "settings/EditionSettings.h"

using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

// Records the types of the events a test asks for in one list, in order of arrival, so that both
// their number and their sequence can be compared.
class ModulesTest : public fakes::FrameworkTest {
protected:
    // Only the names given are heard, so an event missing from the list may just not have been
    // asked for. The listeners write to this fixture, and must be added before the call whose
    // events are wanted.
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
    // Reaching the module, directly or through the facade, does not look for the extension: no
    // line is logged until ini().
    EXPECT_FALSE(logged("GameCenter::"));
    a.ini();
    // The odd spelling is part of the module's own log text and has to be matched letter for
    // letter, here and in the tests below.
    EXPECT_EQ(loggedCount("GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"), 1);
}

TEST_F(ModulesTest, GameCentreAnswersEveryRequestWithItsFailureOrCloseEvent) {
    auto& centre = facade().gamecenter();
    // Five event names for six requests, as a report of an achievement is made twice below, with
    // and without the optional arguments.
    collect(centre, {Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                     Events::GAMECENTER_SCORE_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                     Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED});
    centre.ini();
    centre.showLeaderBoard("board01");
    centre.showAchievements();
    centre.submitScoreToLeaderBoard("board01", 10);
    centre.takeAchievement("a01", 100);
    centre.takeAchievement("a01", 100, nullptr, true);
    centre.resetAchievements();
    EXPECT_FALSE(centre.isUserAuthenticated());
    // No frame is run between the requests and this check, so the answers came inside the calls
    // themselves, one for each and in the order asked. A caller must have its listeners in place
    // before it asks.
    EXPECT_EQ(events, (std::vector<std::string>{
                          Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                          Events::GAMECENTER_SCORE_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                          Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED}));
}

TEST_F(ModulesTest, RatingSharingAndNotices) {
    auto& rate = facade().ratebox();
    collect(rate, {Events::RATEBOX_RATED});
    rate.ini();
    // Without the extension the module still reports RATEBOX_RATED, so a game that waits for that
    // event is not left hanging.
    rate.rate();
    EXPECT_EQ(events, (std::vector<std::string>{Events::RATEBOX_RATED}));
    EXPECT_TRUE(logged("RateBox::Error INI RateBox System. Exctension should be in PACKAGE"));
    auto& social = facade().social();
    social.ini();
    EXPECT_TRUE(logged("HalcyardSocialModule::Error INI HalcyardSocialModule System. Exctension should be in PACKAGE"));
    EXPECT_FALSE(social.isSupported());
    EXPECT_FALSE(social.sendTwitterMessage("hi", "https://x.example"));
    auto& notices = facade().notifications();
    // No ini() is called for the notices here: the failure is already in the log by the time the
    // facade has handed the module out.
    EXPECT_TRUE(logged("Error INI Notification System. Exctension should be in PACKAGE"));
    EXPECT_FALSE(notices.available());
    // The number passed in comes back even though the notices are unavailable, so the return value
    // is no sign that anything was sent; available() tells that.
    EXPECT_EQ(notices.sendNotification(Events::NOTIFICATION_NEW_GAMES, 3), 3u);
}

// Each share opens a fresh sheet of its service with what is given; a status notice from any
// sheet empties them all; a second share to the same service stops hearing the first sheet.
TEST_F(ModulesTest, SharesOpenASheetPerServiceWithWhatIsGiven) {
    auto service = std::make_shared<fakes::ScriptedSocial>();
    // The scripted service has to be in the registry before the facade and the module are set up,
    // or the look-up fails as in the tests above.
    service->bind(host->registry, service);
    iniFacade();
    auto& social = facade().social();
    social.ini();
    EXPECT_FALSE(logged("HalcyardSocialModule::Error"));
    ASSERT_TRUE(social.isSupported());

    // With no message to take, the answer is false although the sheet does open. The result speaks
    // of the message, not of the sheet.
    EXPECT_FALSE(social.sendTwitterMessage(std::nullopt, std::string("https://x.example/v")));
    ASSERT_EQ(service->sheets.size(), 1u);
    // A sheet is cleared before it is filled, and what is not given is skipped: no "message" step
    // here, no "url" step in the Facebook shares below.
    EXPECT_EQ(service->sheets[0]->calls, (std::vector<std::string>{"clear", "url https://x.example/v", "open"}));
    EXPECT_TRUE(host->analytics.empty());

    EXPECT_TRUE(social.sendFacebookMessage(std::string("Won!")));
    ASSERT_FALSE(host->analytics.empty());
    // Takes the last field of the entry: in "a|b|social_facebook" the text after the final bar.
    // Without a bar, rfind gives npos, adding 1 wraps to 0, and the whole entry is compared.
    EXPECT_EQ(host->analytics.back().substr(host->analytics.back().rfind('|') + 1), "social_facebook");
    // Index 0 is the Twitter sheet, so the first Facebook one is 1 and its replacement is 2. The
    // pointer is kept so the replaced sheet can still speak later.
    auto firstFacebook = service->sheets[1];
    EXPECT_EQ(firstFacebook->calls, (std::vector<std::string>{"clear", "message Won!", "open"}));
    EXPECT_TRUE(social.sendFacebookMessage(std::string("Again"), std::nullopt, std::make_shared<runtime::Picture>()));
    auto secondFacebook = service->sheets[2];
    EXPECT_EQ(secondFacebook->calls, (std::vector<std::string>{"clear", "image", "message Again", "open"}));
    EXPECT_EQ(service->services[2], framework::ShareService::Facebook);

    // Forgets the opening steps, so that what is listed from here on is the module's reaction to a
    // notice alone.
    for (auto& sheet : service->sheets) sheet->calls.clear();
    firstFacebook->say("done");  // no longer heard
    EXPECT_TRUE(secondFacebook->calls.empty());
    secondFacebook->say("cancelled");
    EXPECT_EQ(service->sheets[0]->calls, (std::vector<std::string>{"clear"}));  // the Twitter sheet too
    EXPECT_EQ(secondFacebook->calls, (std::vector<std::string>{"clear"}));
    EXPECT_TRUE(firstFacebook->calls.empty());  // replaced, so not one of the sheets any more

    // A sheet that refuses the message makes the share answer false, but the sheet was asked for
    // all the same, as the recorded service shows.
    service->sheetsTakeMessages = false;
    EXPECT_FALSE(social.sendWieboMessage(std::string("hi")));
    EXPECT_EQ(service->services.back(), framework::ShareService::SinaWeibo);

    service->supported = false;
    auto before = service->sheets.size();
    // When the service is not supported the module gives up earlier still: no sheet is made, so
    // the number of sheets stays the same.
    EXPECT_FALSE(social.sendFacebookMessage(std::string("no")));
    EXPECT_EQ(service->sheets.size(), before);
}

TEST_F(ModulesTest, BannerModulesLogAtEveryCall) {
    auto& admob = facade().admob();
    EXPECT_FALSE(logged("iAds::"));
    EXPECT_FALSE(admob.iniBannerAd("key"));
    EXPECT_FALSE(admob.iniFullScreenAd("key"));
    admob.hideBanner();
    // Three calls and two lines: the module logs its failure again for a repeated request instead
    // of only the first time.
    EXPECT_EQ(loggedCount("iAds::Error INI iAds System. Exctension should be in PACKAGE"), 2);
    auto& iad = facade().iadsqerrin();
    collect(iad, {Events::IADS_FAILED});
    iad.iniBannerAd(1);
    iad.iniBannerAd(0);
    EXPECT_FALSE(iad.iniFullScreenAd());
    // The same pattern with events: three requests, two failures heard. The full-screen request
    // also answers false directly.
    EXPECT_EQ(events, (std::vector<std::string>{Events::IADS_FAILED, Events::IADS_FAILED}));
    EXPECT_TRUE(logged("iAds::Disabled"));
    auto& stage = facade().iads();
    stage.iniBannerAd(2);
    EXPECT_FALSE(stage.iniFullScreenAd());
    // The count covers the whole log and the three modules write the same text, so this is 2 from
    // the first module and 4 from the two after it. Reordering the calls above changes both
    // expected counts.
    EXPECT_EQ(loggedCount("iAds::Error INI iAds System. Exctension should be in PACKAGE"), 6);
}

TEST_F(ModulesTest, InterstitialInABrowserErrsAtOnceAndNeverShows) {
    // The player kind is set before relaunch(), so that the facade made there starts out as one in
    // a browser.
    host->player = "PlugIn";
    relaunch();
    auto& ad = facade().interstitial();
    // Listens before iniFacade(), because in a browser the error is raised during that call and
    // would otherwise be missed.
    collect(ad, {Events::INTERSTITIAL_ERROR, Events::INTERSTITIAL_VIEW_CLOSED});
    iniFacade();
    EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR}));
    EXPECT_FALSE(ad.isReady());
    ad.show(true);
    ad.show();
    // One error from the set-up and one event for each show(). An advertisement that can't be
    // shown still ends in the closed event, on which a game can resume.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), Events::INTERSTITIAL_VIEW_CLOSED);
}

TEST_F(ModulesTest, InstalledInterstitialLoadsItsSettingsOverHttpsAndStaysUnreadyWithoutThem) {
    // Replaces the edition's asset host before the facade is set up; with the default one no
    // request is made, as the next test shows.
    EditionSettings::overrideForTests({{"assetHost", "https://assets.vardemont.test"}});
    auto& ad = facade().interstitial();
    collect(ad, {Events::INTERSTITIAL_ERROR});
    iniFacade();
    // Unlike in a browser, nothing is reported during the set-up: the settings are requested
    // first, and the failure arrives while the frames run.
    EXPECT_TRUE(events.empty());
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR}));
    EXPECT_NE(std::find(host->requested.begin(), host->requested.end(),
                        "https://assets.vardemont.test/ads/mobile/com.halcyard.vardemont/promo.xml"),
              host->requested.end());
    EXPECT_FALSE(ad.isReady());
}

// The edition's placeholder host is never asked: both modules say why and go without it.
TEST_F(ModulesTest, ThePlaceholderAssetHostIsNeverAsked) {
    // Same set-up as the test before but without the override, so the edition's own asset host
    // applies.
    auto& ad = facade().interstitial();
    collect(ad, {Events::INTERSTITIAL_ERROR});
    iniFacade();
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR}));
    EXPECT_TRUE(host->requested.empty());
    EXPECT_TRUE(logged("HalcyardInterstitial::the edition's asset host is a placeholder"));
    EXPECT_TRUE(logged("HalcyardMoreGames::the edition's asset host is a placeholder"));
    // Going without the host's list is not a failure for this module: it counts as initialized and
    // has games to offer.
    EXPECT_TRUE(HalcyardMoreGamesModule::instance().initialized());
    EXPECT_EQ(HalcyardMoreGamesModule::instance().games().size(), 20u);  // the built-in copy
}

TEST_F(ModulesTest, MoreGamesKeepsItsMapAndRefreshesAtMostOncePerSecond) {
    EditionSettings::overrideForTests({{"assetHost", "https://assets.vardemont.test"}});
    auto& more = HalcyardMoreGamesModule::instance();
    int merged = 0;
    more.addEventListener(Events::MODULE_MOREGAMES_INITIALIZED, [&](const runtime::Event&) { ++merged; });
    // Gives the clock a known start before the first load, since the module limits its refreshes
    // by the time passed.
    host->ms = 5000;
    iniFacade();
    EXPECT_TRUE(more.loading());
    frames(2);
    // The event comes once even though the load failed, and the map is in the local store under
    // "games": listeners can rely on it without a network.
    EXPECT_EQ(merged, 1);
    EXPECT_TRUE(logged("Error loading "));
    EXPECT_TRUE(facade().getLocalStore("games"));
    auto requests = host->requested.size();
    // Half a second on, update() asks for nothing. With the next step the clock is 1500 ms past
    // the point where the requests were counted, so the one-second limit no longer holds a refresh
    // back.
    host->ms += 500;
    facade().update();
    EXPECT_EQ(host->requested.size(), requests);
    host->ms += 1000;
    host->activated.dispatch();  // a change of focus alone refreshes nothing
    EXPECT_EQ(host->requested.size(), requests);
    host->shown.dispatch();  // the window back on the screen does
    EXPECT_EQ(host->requested.size(), requests + 1);
    // Checks no result; the call just has to return in this state.
    facade().natificate();
}

// The model table and its families, read from the last word of the operating system's own
// description; the system itself from the first word of the runtime's version text.
TEST_F(ModulesTest, DevicesClassifyTheModelFromTheOperatingSystemDescription) {
    // Each row is a device: the two texts the host reports, then what the module should make of
    // them. From "IOS 7,0" and "iPhone OS 7.0 iPhone4,1" it takes "IOS" and "iPhone4,1", giving
    // iphone4s, small performance and high resolution. An unlisted number such as iPhone9,9 falls
    // to its family's unknown entry with high performance, and "Simulator" reads as ipad2.
    struct Case {
        const char *version, *os, *model, *performance, *resolution;
        bool high;
    } cases[] = {
        {"LNX 1,0,0,0", "Linux 6.1.0", "ipad2", "ios_high_perf", "ios_high_res", true},
        {"WEB 1,0,0,0", "Linux x86_64", "ipad2", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPhone4,1", "iphone4s", "ios_small_perf", "ios_high_res", false},
        {"IOS 7,0", "iPhone OS 7.0 iPhone5,2", "iphone5", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPad3,4", "ipad4", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPhone9,9", "iphone_unknown", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPad7,1", "ipad_unknown", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPod9,1", "ipod_unknown", "ios_high_perf", "ios_high_res", true},
        {"IOS 7,0", "iPhone OS 7.0 iPod4,1", "ipod4g", "ios_small_perf", "ios_high_res", false},
        {"IOS 7,0", "iPhone OS 7.0 Simulator", "ipad2", "ios_high_perf", "ios_high_res", true},
        {"AND 4,0", "Linux 3.0 GT-I9000", "android_unknown", "android_high_perf", "android_high_res", true},
    };
    for (auto& c : cases) {
        // Both texts must be set before relaunch(), which starts a new facade; the loop thus tries
        // each row on a fresh one.
        host->version = c.version;
        host->os = c.os;
        relaunch();
        auto& devices = facade().devices();
        // Until ini() the module answers with a default, a fast ipad2, whatever the device. Code
        // that asks too early gets a plausible but unrelated answer.
        EXPECT_EQ(devices.device(), "ipad2") << "before ini";
        EXPECT_TRUE(devices.isHighDevicePerfomance()) << "before ini";
        // Drops what was logged so far, so the "system" line looked for at the end of the loop
        // comes from this row's set-up.
        clearLog();
        iniFacade();
        EXPECT_EQ(devices.device(), c.model) << c.os;
        EXPECT_EQ(devices.os(), c.model) << c.os;
        EXPECT_EQ(devices.performanceClass(), c.performance) << c.os;
        EXPECT_EQ(devices.resolutionClass(), c.resolution) << c.os;
        EXPECT_EQ(devices.isHighDevicePerfomance(), c.high) << c.os;
        EXPECT_TRUE(devices.isHighDeviceResolution()) << c.os;
        // Judged by the version text alone. The desktop and browser rows are neither iOS nor
        // Android, although their performance and resolution classes carry ios names, so those
        // names must not be used to tell the platform.
        EXPECT_EQ(devices.isIOs(), std::string(c.version).rfind("IOS", 0) == 0) << c.os;
        EXPECT_EQ(devices.isAndroid(), std::string(c.version).rfind("AND", 0) == 0) << c.os;
        std::string lowered = c.os;
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char first.
        for (auto& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The description is logged in lower case: "iPhone OS 7.0 iPad3,4" appears as "system
        // iphone os 7.0 ipad3,4".
        EXPECT_TRUE(logged("system " + lowered)) << c.os;
    }
    // The facade's platform kind reads "web" on the desktop and in a browser.
    for (const char* v : {"LNX 1,0,0,0", "WEB 1,0,0,0"}) {
        host->version = v;
        relaunch();
        EXPECT_EQ(facade().os(), HalcyardGameFrameworkAddons::WEB) << v;
    }
}

// Android's device properties reach the log when the reader has them; the class is not kept
// waiting for them, and without the reader nothing is logged.
TEST_F(ModulesTest, AndroidPropertiesAreLoggedWhenTheReaderAnswers) {
    // Counts the reads and answers only when the test calls say(), which leaves room to look at
    // the module while the answer is still outstanding.
    struct Reader : framework::DevicePropertiesReader {
        int reads = 0;
        void read() override { ++reads; }
        void say(framework::DeviceProperties p) { answer(std::move(p)); }
    };
    auto reader = std::make_shared<Reader>();
    // Registered ahead of relaunch() and iniFacade() so that the look-up finds it. The maker
    // returns the same reader each time, so the test can drive the one the module listens to.
    framework::bindExtension<framework::DevicePropertiesReader>(
        host->registry, framework::DevicePropertiesReader::classNames(), [reader] { return reader; });
    host->version = "AND 4,0";
    relaunch();
    iniFacade();
    EXPECT_EQ(reader->reads, 1);
    // The reader has been asked but hasn't answered, and the class is already set.
    EXPECT_EQ(facade().devices().performanceClass(), "android_high_perf");
    framework::DeviceProperties p;
    p.properties = {{"os.name", "Linux"}, {"heap", "64m"}};
    p.processorUsage = 12;
    // Memory is given in bytes and logged in megabytes: 512 * 1024 * 1024 is 536870912 and appears
    // as 512, and the free amount of 134217728 as 128.
    p.totalMemoryBytes = 512.0 * 1024 * 1024;
    p.freeMemoryBytes = 128.0 * 1024 * 1024;
    reader->say(p);
    reader->say(p);  // heard once: the module stops listening
    EXPECT_EQ(loggedCount("system os.name - Linux"), 1);
    EXPECT_TRUE(logged("system heap - 64m"));
    EXPECT_TRUE(logged("system CPU usage - 12"));
    EXPECT_TRUE(logged("system Total memory - 512"));
    EXPECT_TRUE(logged("system Free memory - 128"));
}

}  // namespace
