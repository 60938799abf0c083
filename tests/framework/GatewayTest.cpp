// The service gateway by platform: pages opened, portal calls made and game-centre requests,
// recorded through the scripted platform.
#include "FrameworkFakes.h"
#include "Preloader.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/HalcyardGameCenterModule.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "singletons/GAME_ENGINE.h"

using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

// Calls the static Preloader functions on a chosen platform and checks where each request ends up.
// Pages land in host->opened, portal calls in portal->calls, and game-centre requests show as the
// failed or closed events collected in centre. platform() sets all this up and comes before the
// calls; browserWithPortal() builds on it and adds the portal.
class GatewayTest : public fakes::FrameworkTest {
protected:
    // The host's player and version are set before relaunch(), so the new program finds them when
    // it starts. The listeners come last because they need the facade that iniFacade() sets up.
    void platform(const char* player, const char* version) {
        host->player = player;
        host->version = version;
        relaunch();
        iniFacade();
        createContext();
        for (const char* name : {Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, Events::GAMECENTER_SCORE_REPORT_FAILED,
                                 Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED})
            facade().gamecenter().addEventListener(name, [this](const runtime::Event& e) {
                centre.push_back(e.type());
            });
    }
    // The portal is installed after platform(), once the program has been relaunched. The fixture
    // keeps its own pointer to read the recorded calls and to make the portal fail.
    void browserWithPortal() {
        platform("PlugIn", "WEB 1,0");
        portal = std::make_shared<fakes::FakePortal>();
        Preloader::_PellucorApi = portal;
    }
    // Takes the address from the settings by its role, so the tests check which page was chosen
    // and do not depend on its text.
    std::string page(const char* role) { return EditionSettings::instance().page(role); }
    std::shared_ptr<fakes::FakePortal> portal;
    std::vector<std::string> centre;
};

TEST_F(GatewayTest, InstalledDesktopOpensPagesDirectlyAndAchievementsGoToTheGameCentre) {
    platform("Desktop", "LNX 1,0");
    Preloader::viewMoreGames();
    Preloader::viewiOsVersion();
    Preloader::viewAndroidVersion();
    Preloader::viewWalk();
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos"), page("editionIos"), page("editionAndroid"),
                                                      page("walkthrough")}));
    Preloader::viewTopScopre();
    Preloader::submitScore("Human", 1234);
    // Checked before the medals: on an installed desktop neither the score table nor a score
    // reaches the game centre.
    EXPECT_TRUE(centre.empty());
    Preloader::unlockMedal(Preloader::MEDAL_LONG_CHAIN);
    Preloader::unlockMedal("Not a medal");
    // Two unlocks but one event: a name that is not a known medal is dropped before it reaches the
    // game centre.
    EXPECT_EQ(centre, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED}));
    // Only the first four calls opened pages; scores and medals open none here.
    EXPECT_EQ(host->opened.size(), 4u);
}

TEST_F(GatewayTest, AndroidOpensTheAndroidPublisherPage) {
    platform("Desktop", "AND 11,0");
    Preloader::viewMoreGames();
    Preloader::gotoLogo();
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherAndroid"), page("publisherAndroid")}));
    Preloader::viewTopScopre("Ork");
    EXPECT_TRUE(centre.empty());
}

TEST_F(GatewayTest, IosUsesTheSidesBoardAndTheGameCentreViews) {
    platform("Desktop", "IOS 7,0 iPad3,1");
    Preloader::viewTopScopre();
    Preloader::viewTopScopre("Nobody");
    Preloader::submitScore("Elf", 99.7);
    Preloader::submitScore("elf", 5);
    Preloader::viewMedals();
    // Two board requests and two scores were made, but each pair leaves one event, so one request
    // of each pair goes no further. viewMedals() adds the third event.
    EXPECT_EQ(centre, (std::vector<std::string>{Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED,
                                                Events::GAMECENTER_SCORE_REPORT_FAILED,
                                                Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED}));
    Preloader::viewMoreGames();
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos")}));
}

TEST_F(GatewayTest, BrowserWithPortalAsksThePortalFirst) {
    browserWithPortal();
    Preloader::viewTopScopre("Ork");
    Preloader::submitScore("Ork", 4321);
    Preloader::submitScore("Dwarf", 1);
    Preloader::unlockMedal("5 Blocks");
    // The repeat is deliberate: the gateway does not remember unlocked medals, so the portal is
    // called again.
    Preloader::unlockMedal("5 Blocks");
    Preloader::unlockMedal("6 Blocks");
    Preloader::viewMoreGames();
    Preloader::viewMedals();
    // The portal is given codes from the settings, not the names the game uses, so the expected
    // lines are built from the same lookup.
    auto ork = *EditionSettings::instance().scoreTableCode("Ork");
    auto five = *EditionSettings::instance().medalCode("5 Blocks");
    // Neither the Dwarf score nor the 6 Blocks medal appears, as no call is made for either. Each
    // unlockMedal follows its own onceSendScoreCanceled, so the order of that pair matters.
    EXPECT_EQ(portal->calls, (std::vector<std::string>{
                                 "navigateTo TO_GAME_SCORE",
                                 "sendTemporaryScore " + ork + " King of Orcs 4321",
                                 "onceSendScoreCanceled",
                                 "unlockMedal " + five + " 5 Blocks",
                                 "onceSendScoreCanceled",
                                 "unlockMedal " + five + " 5 Blocks",
                                 "navigateTo TO_PORTAL_BY_MORE_GAMES",
                                 "navigateTo TO_GAME_ACHIVMENTS",
                             }));
    // Once the portal has taken a request, no page or game-centre request may follow, or the
    // player would be served twice.
    EXPECT_TRUE(host->opened.empty());
    EXPECT_TRUE(centre.empty());
}

TEST_F(GatewayTest, BrowserFallsBackToPagesWhenThePortalFailsOrIsAbsent) {
    browserWithPortal();
    // The portal is present but fails its calls, so each of these three requests has to fall back
    // to a page.
    portal->fail = true;
    Preloader::viewMoreGames();
    Preloader::viewiOsVersion();
    Preloader::viewAndroidVersion();
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("portalHome"), page("editionIos"), page("editionAndroid")}));
    Preloader::_PellucorApi.reset();
    host->opened.clear();
    Preloader::viewMoreGames();
    Preloader::viewiOsVersion();
    Preloader::viewTopScopre();
    Preloader::submitScore("Human", 3);
    Preloader::unlockMedal("Magic Wave");
    // Only the first two calls have a page to fall back to. The score table, the score and the
    // medal end quietly without a portal.
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("portalHome"), page("editionIos")}));
}

TEST_F(GatewayTest, ARefusedPageIsLoggedAndGoesNoFurther) {
    platform("Desktop", "LNX 1,0");
    host->refuseUrls = true;
    Preloader::viewWalk();
    EXPECT_TRUE(logged("Error getUrl!"));
}

TEST_F(GatewayTest, MidRollCallsThePageOnlyThroughAnAvailableBridge) {
    browserWithPortal();
    Preloader::showMidRoll();
    EXPECT_TRUE(host->pageCalls.empty());
    host->bridge = true;
    Preloader::showMidRoll();
    // Exactly one call: the request made while the bridge was down is dropped, not kept until the
    // bridge is up.
    EXPECT_EQ(host->pageCalls, (std::vector<std::string>{"showMidRoll"}));
}

TEST_F(GatewayTest, HitTestMapsThroughTheViewportWithEdgesInside) {
    // Set before platform(), because the viewport is fitted when the context is created. The
    // height limits the scale to 768 / 768 = 1, leaving a margin of (1280 - 1024) / 2 = 128 on the
    // left.
    host->stage = {1280, 768};
    platform("PlugIn", "WEB 1,0");
    ASSERT_EQ(gyrfal->view, (framework::ViewRect{128, 0, 1024, 768}));
    // In design units, while the points below are stage pixels: with the margin of 128 the button
    // covers x from 228 to 278 and y from 200 to 240.
    framework::ViewRect button{100, 200, 50, 40};
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {
        {228, 200, true},    // top-left corner
        {278, 240, true},    // bottom-right corner
        {250, 220, true},
        {227.5, 220, false},
        {278, 240.5, false},
        {100, 220, false},   // in the left margin
    };
    for (auto& c : cases) EXPECT_EQ(Preloader::checkNativeClickOnButton(button, c.x, c.y), c.hit) << c.x << "," << c.y;
    // Half-size stage: the same button at half the pixels.
    host->stage = {640, 384};
    // The hit test uses the fitted view, so the new stage size counts only after this refit. The
    // scale is now 0.5 and the margin 64, which puts the button's left edge at 64 + 100 * 0.5 =
    // 114 and its top at 100.
    gyrfal->stageResized.dispatch();
    EXPECT_TRUE(Preloader::checkNativeClickOnButton(button, 64 + 50, 100));
    EXPECT_FALSE(Preloader::checkNativeClickOnButton(button, 64 + 49, 100));
}

TEST_F(GatewayTest, GameEngineHandlersLogAndForward) {
    platform("Desktop", "LNX 1,0");
    auto& engine = GAME_ENGINE::instance();
    // Removes the lines written during setup, so the count below covers only the two calls.
    clearLog();
    engine.sendAchiev("Medal Wave");
    engine.sendAchiev("Medal Wave");
    EXPECT_EQ(loggedCount("GAME_ENGINE.sendAchiev(id) Medal Wave"), 2);
    EXPECT_EQ(centre.size(), 2u);
    engine.gotoMoreGame();
    engine.gotoLogo();
    engine.gotoGooglePlay();
    engine.gotoApple();
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos"), page("publisherIos"), page("editionAndroid"),
                                                      page("editionIos")}));
    engine.checkGoogleClick();
    // checkGoogleClick() only notes the link; this call opens it and clears the note, which is why
    // pressedLink() is empty afterwards.
    engine.checkNativeClick();
    EXPECT_EQ(host->opened.back(), page("editionAndroid"));
    EXPECT_EQ(engine.pressedLink(), "");
    engine.checkLogo();
    engine.checkNativeClick();
    // Four pages from the direct calls and one from the noted link; the checkLogo() pair adds
    // none.
    EXPECT_EQ(host->opened.size(), 5u);
    engine.gotoTopScore();
    GV::scoreValue = 1234;
    GV::scorePlayer = 2;
    engine.gotoTopScore();
    EXPECT_TRUE(logged("GAME_ENGINE.gotoTopScore(e) GV.scoreValue 1234 GV.scorePlayer 2"));
    // These are static values that outlive the test, so they are put back to zero for the tests
    // that run after it.
    GV::scoreValue = 0;
    GV::scorePlayer = 0;
}

TEST_F(GatewayTest, SettingsCanBeOverriddenAndNeverReachTheLog) {
    // Set before platform(), so the program starts with the override in place. Only one page is
    // named, and the checks below show that the other settings keep their values.
    EditionSettings::overrideForTests({{"pages", {{"walkthrough", "https://other.example/walk"}}}});
    platform("Desktop", "LNX 1,0");
    Preloader::viewWalk();
    EXPECT_EQ(host->opened.back(), "https://other.example/walk");
    EXPECT_EQ(EditionSettings::instance().gameKey(), "atmixxwqow");
    EXPECT_EQ(EditionSettings::instance().partnerKey(), "gykc");
    // Goes through every recorded line, not just the last, because a setting could be written at
    // any step of the start.
    for (auto& line : lines()) {
        EXPECT_EQ(line.find("atmixxwqow"), std::string::npos) << line;
        EXPECT_EQ(line.find("UA-000000-1"), std::string::npos) << line;
    }
}

}  // namespace
