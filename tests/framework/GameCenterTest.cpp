// The game-centre module against a scripted service on the headless runtime: the login that
// readiness starts, the queue of reports waiting for it, the without-login flag, whole-number
// scores, the views with their overlay, and the give-up of answers that never come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "HeadlessRun.h"
#include "ScriptedServices.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/HalcyardGameCenterModule.h"
#include "framework/host/LibraryXml.h"
#include "framework/view/HalcyardBusySprite.h"

namespace {

using Events = HalcyardGameFrameworkAddonsEvents;
using Answer = framework::GameCenterAnswer;

// Runs the game-centre module inside a HeadlessRun and plays the other side through a
// ScriptedGameCenter. A request made through centre() shows up as a line in service->calls. The
// answer a test gives with say() comes back as event types in events, tracker actions in analytics
// and lines in the run's log. Most tests call start() first, since run and service are null until
// then; the last two build the run by hand because they need a different setup.
class GameCenterTest : public ::testing::Test {
protected:
    // A fresh run: the service bound, the facade ready one frame after the first context,
    // which sets the module up and starts its login.
    void start(bool supported = true) {
        // The old run has to go first: make_unique would build the new one before the assignment
        // destroyed the old, and two runs would be alive at once.
        run.reset();
        run = std::make_unique<HeadlessRun>();
        // ASSERT_TRUE returns from the enclosing function, so start() has to stay void.
        ASSERT_TRUE(LibraryXml::registerClasses(run->app->classes()));
        fakes::RecordingTracker::bind(run->app->classes(), analytics);
        // Both records live in the fixture, not in the run, so a test that calls start() in a loop
        // would otherwise see entries of the earlier run.
        analytics.clear();
        events.clear();
        service = std::make_shared<fakes::ScriptedGameCenter>();
        // Set before the module is set up, because the login starts during the frames below and a
        // later change would come too late for it.
        service->supported = supported;
        service->bind(run->app->classes(), service);
        run->bind();
        // The listeners are in place before the first frame, so an event sent during setup is
        // recorded too. Tests compare events as an exact list, so both an extra event and a wrong
        // order fail them.
        for (const char* e : {Events::GAMECENTER_LEADERBOARD_VIEW_OPENED, Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED,
                              Events::GAMECENTER_ACHIEVEMENTS_VIEW_OPENED, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED,
                              Events::GAMECENTER_SCORE_REPORT_SUCCEEDED, Events::GAMECENTER_SCORE_REPORT_FAILED,
                              Events::GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED, Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                              Events::GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED, Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED})
            centre().addEventListener(e, [this](const runtime::Event& ev) { events.push_back(ev.type()); });
        run->ini();
        run->display();
        run->frames(2);
    }
    // Members are destroyed in reverse order of declaration, so without this the run would go
    // last, after the vectors that its listeners and tracker write to.
    void TearDown() override { run.reset(); }

    HalcyardGameCenterModule& centre() { return HalcyardGameCenterModule::instance(); }
    bool tracked(const std::string& action) const { return fakes::tracked(analytics, action); }
    // Counts over the whole call list, so clearing service->calls also resets this number.
    int logins() const { return static_cast<int>(std::count(service->calls.begin(), service->calls.end(), "login")); }
    // Overlays on the display framework's stage.
    int overlays() const {
        // Only direct children of the stage are looked at; each comparison adds 1 for a busy
        // sprite and 0 for anything else.
        int n = 0;
        auto stage = run->gyrfal->stage();
        for (int i = 0; i < stage->numChildren(); ++i)
            n += dynamic_cast<HalcyardBusySprite*>(stage->getChildAt(i).get()) != nullptr;
        return n;
    }
    // Counts 64 frames to the second and rounds a part frame up, so 29.5 s is 1888 frames and 31 s
    // is 1984.
    void seconds(double s) { run->frames(static_cast<int>(std::ceil(s * 64))); }

    std::unique_ptr<HeadlessRun> run;
    std::shared_ptr<fakes::ScriptedGameCenter> service;
    std::vector<std::string> analytics, events;
};

TEST_F(GameCenterTest, ReadinessStartsOneLoginUnderTheOverlayWithBannersOn) {
    start();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"login"}));
    EXPECT_TRUE(service->bannersOn);
    EXPECT_TRUE(centre().busy());
    EXPECT_EQ(overlays(), 1);
    EXPECT_TRUE(run->logged("system GameCenter::User is not login. Trying to login..."));
    EXPECT_FALSE(centre().isUserAuthenticated());
    // say() takes effect before it returns: the state, the tracker and the log are checked with no
    // frame in between.
    service->say(Answer::LoginSucceeded);
    EXPECT_TRUE(centre().isUserAuthenticated());
    EXPECT_FALSE(centre().busy());
    EXPECT_TRUE(tracked("|gamecenter_logined"));
    EXPECT_TRUE(run->logged("system GameCenter::localPlayerAuthenticated"));
    // busy() is already false at this point, but the sprite is only required to be off the stage
    // one frame later.
    run->frames(1);
    EXPECT_EQ(overlays(), 0);
}

// Reports made before the login wait for it in order and are sent once, with its answer; on a
// failed login each fails with its own event, and the next request starts a new login.
TEST_F(GameCenterTest, TheQueueWaitsForTheLoginAndIsReplayedOnceInOrder) {
    // Each answer gets a whole new run, because the first pass leaves the player logged in and the
    // second needs a login still pending.
    for (Answer login : {Answer::LoginSucceeded, Answer::LoginFailed}) {
        start();
        centre().takeAchievement("ach01", 100);
        centre().takeAchievement("ach02", 100);
        centre().submitScoreToLeaderBoard("board01", 7.5);
        // All three requests join the login that is already under way; none of them starts its own
        // or adds a second overlay.
        EXPECT_EQ(centre().queued(), 3u);
        EXPECT_EQ(logins(), 1);  // the one readiness started
        EXPECT_EQ(overlays(), 1);
        service->say(login);
        // queued() is a number, so this expects zero: either answer empties the queue completely.
        EXPECT_FALSE(centre().queued());
        EXPECT_FALSE(centre().busy());
        if (login == Answer::LoginSucceeded) {
            EXPECT_EQ(service->calls, (std::vector<std::string>{"login", "achievement ach01 100", "achievement ach02 100",
                                                                "score board01 7"}));
            // Sending a report is not yet success. No event goes out until the service answers
            // that report.
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(tracked("|gamecenter_take_medal_ach02"));
            EXPECT_TRUE(tracked("|gamecenter_submit_score_board01"));
            // Only one achievement answer is given for the two achievements sent, so just one
            // achievement event is expected.
            service->say(Answer::AchievementReportSucceeded);
            service->say(Answer::ScoreReportFailed);
            EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED,
                                                        Events::GAMECENTER_SCORE_REPORT_FAILED}));
        } else {
            // After a failed login the service sees none of the reports, yet each gets its own
            // failure event, in the order the requests were made.
            EXPECT_EQ(service->calls, (std::vector<std::string>{"login"}));
            EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                                                        Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                                                        Events::GAMECENTER_SCORE_REPORT_FAILED}));
            EXPECT_TRUE(tracked("|gamecenter_logout"));
            EXPECT_TRUE(run->logged("system GameCenter::gamecenter_achievement_report_failed"));
            centre().takeAchievement("ach03", 100);
            // The failure is not remembered as final: this request starts a second login and waits
            // for it, so it is queued instead of failing at once.
            EXPECT_EQ(logins(), 2);
            EXPECT_EQ(centre().queued(), 1u);
        }
    }
}

TEST_F(GameCenterTest, TheWithoutLoginFlagFailsAtOnceAndStartsNoLogin) {
    start();
    service->say(Answer::LoginFailed);
    // Drops whatever the login's failure may have sent, so that the list below holds only the
    // three requests.
    events.clear();
    centre().submitScoreToLeaderBoard("board01", 10, nullptr, true);
    centre().takeAchievement("ach01", 100, nullptr, true);
    // The last argument is the same flag as in the two calls above; it comes second here because a
    // reset names no board or achievement.
    centre().resetAchievements(nullptr, true);
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_SCORE_REPORT_FAILED,
                                                Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED,
                                                Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED}));
    // The one login counted is from start(). With the flag set, a request neither begins another
    // nor stays in the queue, and its failure event is sent before the call returns.
    EXPECT_EQ(logins(), 1);
    EXPECT_FALSE(centre().queued());
}

TEST_F(GameCenterTest, ScoresGoAsWholeNumbersAndOnesNoBoardTakesFail) {
    start();
    service->say(Answer::LoginSucceeded);
    // The fraction is cut off toward zero, not rounded or floored: 7.5 gives 7, -7.5 gives -7
    // where a floor would give -8, and 0.99 gives 0. NaN, infinity and 1e300 have no whole number
    // that could be sent.
    struct Case {
        double score;
        const char* sent;  // none: failed at once
    } cases[] = {{7.5, "score b 7"},
                 {-7.5, "score b -7"},
                 {0.99, "score b 0"},
                 {123456789, "score b 123456789"},
                 {std::numeric_limits<double>::quiet_NaN(), nullptr},
                 {std::numeric_limits<double>::infinity(), nullptr},
                 {1e300, nullptr}};
    for (auto& c : cases) {
        // The cases share one logged-in run, so both lists are emptied to show what this score
        // alone caused; the first pass also removes the login entry.
        service->calls.clear();
        events.clear();
        centre().submitScoreToLeaderBoard("b", c.score);
        if (c.sent) {
            EXPECT_EQ(service->calls, (std::vector<std::string>{c.sent})) << c.score;
            EXPECT_TRUE(events.empty()) << c.score;
        } else {
            // A refused score never reaches the service; the module sends the failure event
            // itself.
            EXPECT_TRUE(service->calls.empty()) << c.score;
            EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_SCORE_REPORT_FAILED})) << c.score;
        }
    }
}

// A view holds the overlay until it closes; without the service it closes at once, unseen.
TEST_F(GameCenterTest, ViewsShowTheOverlayUntilTheyClose) {
    struct Case {
        bool leaderboard;
        Answer opened, closed;
        const char *openedEvent, *closedEvent, *action, *call;
    } cases[] = {
        {true, Answer::LeaderboardOpened, Answer::LeaderboardClosed, Events::GAMECENTER_LEADERBOARD_VIEW_OPENED,
         Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, "|gamecenter_view_leaderboard_board02", "leaderboard board02"},
        {false, Answer::AchievementsOpened, Answer::AchievementsClosed, Events::GAMECENTER_ACHIEVEMENTS_VIEW_OPENED,
         Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, "|gamecenter_view_medals", "achievements"},
    };
    for (auto& c : cases) {
        start();
        service->say(Answer::LoginSucceeded);
        // Lets the login's overlay leave the stage, so that the single overlay counted after
        // show() belongs to the view.
        run->frames(1);
        auto show = [&] {
            if (c.leaderboard) centre().showLeaderBoard("board02");
            else centre().showAchievements();
        };
        show();
        EXPECT_EQ(service->calls.back(), c.call);
        EXPECT_TRUE(tracked(c.action));
        EXPECT_EQ(overlays(), 1);
        show();  // a second request keeps the one overlay
        EXPECT_EQ(overlays(), 1);
        service->say(c.opened);
        EXPECT_EQ(events, (std::vector<std::string>{c.openedEvent}));
        // The opened answer is only a halfway mark: it sends its event but keeps the module busy
        // until the closed answer.
        EXPECT_TRUE(centre().busy());
        service->say(c.closed);
        // One closed answer ends both show() calls, with a single closed event.
        EXPECT_EQ(events, (std::vector<std::string>{c.openedEvent, c.closedEvent}));
        EXPECT_FALSE(centre().busy());
        run->frames(1);
        EXPECT_EQ(overlays(), 0);

        start(false);  // no service on this device
        events.clear();
        show();
        EXPECT_EQ(events, (std::vector<std::string>{c.closedEvent}));
        EXPECT_FALSE(centre().busy());
        // No frame has run since show(), so zero means that the overlay was never put up, not that
        // it was removed in time.
        EXPECT_EQ(overlays(), 0);
        EXPECT_TRUE(run->logged(std::string("system GameCenter::") + c.closedEvent));
        // An unsupported service gets no call at all, not even the login that readiness would
        // otherwise start.
        EXPECT_EQ(service->calls.size(), 0u);
    }
}

// A service that never answers does not keep the game behind its overlay: after 30 s the
// request counts as failed (a view as closed), and the answer that comes later is dropped.
TEST_F(GameCenterTest, AnAnswerThatNeverComesIsGivenUpAndALateOneDropped) {
    start();
    centre().takeAchievement("ach01", 100);
    // Stops just short of the limit: 1888 frames, with the login still pending and the report
    // still queued. The 64 frames of the next step carry the wait past 30 s.
    seconds(29.5);
    EXPECT_TRUE(centre().busy());
    EXPECT_EQ(centre().queued(), 1u);
    seconds(1);
    EXPECT_FALSE(centre().busy());
    // Giving up takes the same path as a failed login: the logout action is tracked and the
    // waiting report fails with its event.
    EXPECT_TRUE(tracked("|gamecenter_logout"));
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED}));
    run->frames(1);
    EXPECT_EQ(overlays(), 0);
    service->say(Answer::LoginSucceeded);  // too late
    EXPECT_FALSE(tracked("|gamecenter_logined"));
    EXPECT_TRUE(run->logged("system GameCenter::dropped a late answer localPlayerAuthenticated"));
    // Still the one failure from the timeout; the late success neither logs the player in nor
    // revives the report.
    EXPECT_EQ(events.size(), 1u);

    events.clear();
    centre().showLeaderBoard("board01");
    seconds(31);
    // A view that never opened is reported as closed all the same, so whoever waits for the closed
    // event is released. The late opened and closed answers below must add nothing to it.
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED}));
    EXPECT_FALSE(centre().busy());
    service->say(Answer::LeaderboardOpened);
    service->say(Answer::LeaderboardClosed);
    EXPECT_EQ(events.size(), 1u);

    events.clear();
    centre().resetAchievements();
    EXPECT_TRUE(centre().busy());
    seconds(31);
    EXPECT_EQ(events, (std::vector<std::string>{Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED}));
    EXPECT_FALSE(centre().busy());
}

// The login's answer is heard even from a service that answers inside the call, and then only
// in a later frame.
TEST_F(GameCenterTest, AnAnswerGivenInsideTheCallArrivesAtTheNextFrame) {
    // Built by hand because start() makes its own service, leaving no chance to set
    // answerInsideLogin, and because it runs frames, while this test has to look before the first
    // one.
    run = std::make_unique<HeadlessRun>();
    fakes::RecordingTracker::bind(run->app->classes(), analytics);
    service = std::make_shared<fakes::ScriptedGameCenter>();
    service->answerInsideLogin = true;
    service->bind(run->app->classes(), service);
    run->bind();
    run->ini();
    // No display or frame has run to make the facade ready, so the module is set up directly, and
    // its login is answered inside this call.
    centre().ini();
    EXPECT_FALSE(tracked("|gamecenter_logined"));
    // The answer has been given but not yet handled, so the module still counts as waiting until
    // the next frame.
    EXPECT_TRUE(centre().busy());
    run->frames(1);
    EXPECT_TRUE(tracked("|gamecenter_logined"));
    EXPECT_FALSE(centre().busy());
}

TEST_F(GameCenterTest, WithoutTheExtensionIniLogsOnceAndTriesNoLogin) {
    // No game-centre service is bound here and service stays null, so logins() cannot be used; the
    // log is searched for a login attempt instead.
    run = std::make_unique<HeadlessRun>();
    fakes::RecordingTracker::bind(run->app->classes(), analytics);
    run->bind();
    run->ini();
    run->display();
    run->frames(2);
    EXPECT_EQ(run->count("system Error: class extensions.gamecenter.GameCenter is not registered"), 1);
    EXPECT_EQ(run->count("system GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE"), 1);
    EXPECT_FALSE(run->logged("Trying to login"));
    EXPECT_FALSE(tracked("|gamecenter_logout"));
    centre().takeAchievement("ach01", 100);
    // A request made later must not repeat the setup error, so the count stays at one, and the
    // request leaves nothing to wait for.
    EXPECT_EQ(run->count("GameCenter::Error INI"), 1);
    EXPECT_FALSE(centre().busy());
}

}  // namespace
