// The game-centre module over its service; no build of ours has the service, so the desktop
// and the browser take the path without it.
#include "framework/extensions/HalcyardGameCenterModule.h"

#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using Events = HalcyardGameFrameworkAddonsEvents;
using framework::GameCenterAnswer;

// Turns requests for leaderboards, achievements and scores into calls on a backend, and the
// backend's answers into events. ini() must come first: it finds the backend, registers the
// listener and starts a login. A report or reset made before the player is logged in is parked in
// _arrQueue and run again by replay() when the login ends, whether it succeeded or not; views skip
// that queue. Logins, views and resets each file a wait in _pending and share the _busy overlay,
// and onAnswer() checks answers against those waits before passing them on.
struct HalcyardGameCenterModule::PrivateClass {};

namespace {
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

// What each waiting request is filed under.
constexpr const char* kLogin = "login";
constexpr const char* kLeaderboard = "leaderboard";
constexpr const char* kAchievements = "achievements";
constexpr const char* kReset = "reset";
}  // namespace

HalcyardGameCenterModule::HalcyardGameCenterModule(const PrivateClass&) {}

// The listener captures this, and the backend is held by a shared pointer that may outlive the
// module, so it is unhooked here. _extension is null when ini() never ran or found no backend.
HalcyardGameCenterModule::~HalcyardGameCenterModule() {
    if (_extension) _extension->setListener(nullptr);
}

// PrivateClass is a private type, so outside code cannot name the token the public constructor
// asks for, while make_unique can still call that constructor.
std::unique_ptr<HalcyardGameCenterModule> HalcyardGameCenterModule::create() {
    return std::make_unique<HalcyardGameCenterModule>(PrivateClass{});
}

void HalcyardGameCenterModule::ini() {
    std::string error;
    _extension = framework::makeExtension<framework::GameCenterBackend>(framework::GameCenterBackend::classNames(), error);
    if (!_extension) {
        traceSystem(error);
        traceSystem("GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE");
        return;
    }
    // Answers are taken from the start, so none is lost, and heard once listening begins.
    _extension->setListener([this](GameCenterAnswer a) { _answers.deliver([this, a] { onAnswer(a); }); });
    if (_extension->canShowAchievementBanners()) _answers.call([this] { _extension->setShowAchievementBanners(true); });
    login();
    // onAnswer() ignores whatever reaches it before this flag is set. With a backend that is
    // present but unsupported the flag stays false, and login() has already ended as a failure by
    // itself.
    if (available()) _bListening = true;
}

// Guards the uses of _extension in the request methods: a true result means the pointer is set as
// well as the service being supported.
bool HalcyardGameCenterModule::available() const { return _extension && _extension->isSupported(); }

bool HalcyardGameCenterModule::isUserAuthenticated() const { return available() && _extension->isAuthenticated(); }

// A queue is filled as soon as it is created, so the count is at least 1 when there is one;
// nullopt, not 0, means nobody waits.
std::optional<std::size_t> HalcyardGameCenterModule::queued() const {
    return _arrQueue ? std::optional<std::size_t>(_arrQueue->size()) : std::nullopt;
}

void HalcyardGameCenterModule::dispatchLogged(const char* event) {
    traceSystem(std::string("GameCenter::") + event);
    dispatchEventWith(event);
}

// --- login --------------------------------------------------------------------------------------

void HalcyardGameCenterModule::login() {
    traceSystem("GameCenter::User is not login. Trying to login...");
    _busy.ini();
    if (!available()) {
        onLogin(false, framework::GameCenterBackend::answerName(GameCenterAnswer::LoginFailed));
        return;
    }
    // The wait is filed before the backend is called. An answer that came back during the call
    // would otherwise find no wait and be dropped as late.
    _pending.wait(kLogin, framework::kAnswerTimeoutMs, [this] {
        traceSystem("GameCenter::the login did not answer in time");
        onLogin(false, framework::GameCenterBackend::answerName(GameCenterAnswer::LoginFailed));
    });
    _answers.call([this] { _extension->authenticateLocalPlayer(); });
}

// Common end of a login: success, failure, timeout and missing support all come here. No event is
// dispatched for the login itself; listeners hear only what the replayed requests produce.
void HalcyardGameCenterModule::onLogin(bool succeeded, const std::string& answerName) {
    facade().trackEvent(succeeded ? "gamecenter_logined" : "gamecenter_logout");
    // The overlay comes down before the replay, because a replayed reset raises it again for its
    // own wait and must keep it.
    _busy.dispose();
    traceSystem("GameCenter::" + answerName);
    replay();
}

void HalcyardGameCenterModule::replay() {
    if (!_arrQueue) return;
    // Every entry carries the without-login flag, so none is queued again; a request made
    // from here on starts a queue of its own.
    auto queue = std::move(*_arrQueue);
    // Moving the vector out leaves the optional engaged. Without the reset, waitForLogin() would
    // take the empty queue for one whose login is already under way and start none.
    _arrQueue.reset();
    // Requests run in the order they were made. After a failed login each one finds the player
    // still logged out and dispatches its own failed event, so no caller is left without an
    // answer.
    for (auto& request : queue) request();
}

bool HalcyardGameCenterModule::waitForLogin(std::function<void()> request, bool withoutLogin, const char* failed) {
    if (isUserAuthenticated()) return false;
    if (withoutLogin) {
        dispatchLogged(failed);
        return true;
    }
    // Only the request that creates the queue may start a login. With three reports in a row, the
    // first starts it and the other two are just appended.
    const bool created = !_arrQueue;
    if (created) _arrQueue.emplace();
    // Stored before login() is called, since login() can end at once in onLogin() and replay(),
    // which takes the queue away.
    _arrQueue->push_back(std::move(request));
    // One login at a time: a request that arrives while one is under way waits for its answer.
    if (created && !_pending.waiting(kLogin)) login();
    return true;
}

// --- answers --------------------------------------------------------------------------------------

namespace {
// What an answer other than the login's becomes: its event, and for the answers of a request
// the module waits on, that request's kind and whether the answer ends the wait (a view's
// closing, a reset's result) or comes while it lasts (a view's opening).
struct Route {
    const char* event;
    const char* kind = nullptr;
    bool ends = false;
};

Route route(GameCenterAnswer a) {
    switch (a) {
        case GameCenterAnswer::LeaderboardOpened: return {Events::GAMECENTER_LEADERBOARD_VIEW_OPENED, kLeaderboard};
        case GameCenterAnswer::LeaderboardClosed: return {Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, kLeaderboard, true};
        case GameCenterAnswer::AchievementsOpened: return {Events::GAMECENTER_ACHIEVEMENTS_VIEW_OPENED, kAchievements};
        case GameCenterAnswer::AchievementsClosed:
            return {Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, kAchievements, true};
        // Report results carry no kind: no wait is filed for them, so they are passed on whenever
        // they come, and a report without an answer is not timed out.
        case GameCenterAnswer::ScoreReportSucceeded: return {Events::GAMECENTER_SCORE_REPORT_SUCCEEDED};
        case GameCenterAnswer::ScoreReportFailed: return {Events::GAMECENTER_SCORE_REPORT_FAILED};
        case GameCenterAnswer::AchievementReportSucceeded: return {Events::GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED};
        case GameCenterAnswer::AchievementReportFailed: return {Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED};
        case GameCenterAnswer::ResetSucceeded: return {Events::GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED, kReset, true};
        case GameCenterAnswer::ResetFailed: return {Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED, kReset, true};
        case GameCenterAnswer::LoginSucceeded:
        case GameCenterAnswer::LoginFailed: break;
    }
    // Login answers end up here. onAnswer() hands them to onLogin() and never reads this null
    // event.
    return {nullptr};
}
}  // namespace

void HalcyardGameCenterModule::onAnswer(GameCenterAnswer answer) {
    if (!_bListening) return;
    const char* name = framework::GameCenterBackend::answerName(answer);
    const bool login = answer == GameCenterAnswer::LoginSucceeded || answer == GameCenterAnswer::LoginFailed;
    const Route r = route(answer);
    const char* kind = login ? kLogin : r.kind;
    // Guards against a second ending. If a leaderboard wait has timed out, its closed event is
    // already out, so a LeaderboardClosed that arrives afterwards finds no wait and stops here.
    if (kind && !((login || r.ends) ? _pending.answered(kind) : _pending.waiting(kind))) {
        traceSystem("GameCenter::dropped a late answer", name);
        return;
    }
    if (login) onLogin(answer == GameCenterAnswer::LoginSucceeded, name);
    else if (r.ends) closeView(r.event);  // the overlay goes with the wait
    else dispatchLogged(r.event);
}

// --- views ----------------------------------------------------------------------------------------

void HalcyardGameCenterModule::closeView(const char* closedEvent) {
    // Also ends a reset that was answered and a view that timed out. The overlay goes first, so a
    // listener that opens another view on this event keeps the new overlay.
    _busy.dispose();
    dispatchLogged(closedEvent);
}

// The timeout closure keeps kind and closedEvent as bare pointers, so callers must pass text that
// outlives the wait, such as the constants used here. No login is required for a view.
void HalcyardGameCenterModule::openView(const char* kind, const char* closedEvent, const std::string& action,
                                        Target target, const std::function<void()>& open) {
    if (!available()) {
        closeView(closedEvent);
        return;
    }
    facade().trackEvent(action);
    _busy.ini(std::move(target));
    _pending.wait(kind, framework::kAnswerTimeoutMs, [this, kind, closedEvent] {
        traceSystem("GameCenter::no answer in time from the view", kind);
        closeView(closedEvent);
    });
    _answers.call(open);
}

void HalcyardGameCenterModule::showLeaderBoard(const std::string& boardId, Target target) {
    traceSystem("GameCenter::showLeaderBoard", boardId);
    // The board becomes part of the tracked action: "top" gives "gamecenter_view_leaderboard_top".
    // The closure borrows boardId by reference, so it has to run before this method returns.
    openView(kLeaderboard, Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED, "gamecenter_view_leaderboard_" + boardId,
             std::move(target), [&] { _extension->showLeaderboard(boardId); });
}

void HalcyardGameCenterModule::showAchievements(Target target) {
    traceSystem("GameCenter::showAchievements");
    openView(kAchievements, Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED, "gamecenter_view_medals", std::move(target),
             [this] { _extension->showAchievements(); });
}

// --- reports --------------------------------------------------------------------------------------

void HalcyardGameCenterModule::takeAchievement(const std::string& achievementId, double value, Target target,
                                               bool withoutLogin) {
    traceSystem("GameCenter::takeAchievement", achievementId, value);
    const char* failed = Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED;
    if (!available()) return dispatchLogged(failed);
    // The closure copies its arguments because it may run long after the caller's strings are
    // gone, and passes true so that its second run either reports or fails.
    if (waitForLogin([this, achievementId, value, target] { takeAchievement(achievementId, value, target, true); },
                     withoutLogin, failed))
        return;
    // Tracked after the login check, so a request that was queued is counted once, when it is
    // really sent.
    facade().trackEvent("gamecenter_take_medal_" + achievementId);
    _answers.call([&] { _extension->reportAchievement(achievementId, value); });
}

void HalcyardGameCenterModule::submitScoreToLeaderBoard(const std::string& boardId, double score, Target target,
                                                        bool withoutLogin) {
    traceSystem("GameCenter::submitScoreToLeaderBoard", boardId, score);
    const char* failed = Events::GAMECENTER_SCORE_REPORT_FAILED;
    if (!available()) return dispatchLogged(failed);
    if (waitForLogin([this, boardId, score, target] { submitScoreToLeaderBoard(boardId, score, target, true); },
                     withoutLogin, failed))
        return;
    // The board takes whole numbers: the fraction is cut off. A score that is no number at all
    // (or beyond any board) is not sent.
    const double whole = std::trunc(score);
    // 12.9 is sent as 12 and -12.9 as -12. The limit of 9.0e15 lies below 2^53, where a double
    // still holds each whole number exactly, and far inside long long, so the cast cannot
    // overflow. A queued bad score fails here only on its replay.
    if (!std::isfinite(whole) || std::fabs(whole) > 9.0e15) {
        traceSystem("GameCenter::submitScoreToLeaderBoard a score no board can take", score);
        return dispatchLogged(failed);
    }
    facade().trackEvent("gamecenter_submit_score_" + boardId);
    _answers.call([&] { _extension->reportScore(boardId, static_cast<long long>(whole)); });
}

void HalcyardGameCenterModule::resetAchievements(Target target, bool withoutLogin) {
    traceSystem("GameCenter::resetAchievements");
    const char* failed = Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED;
    if (!available()) return dispatchLogged(failed);
    // The closure takes its own copy of target, which leaves the parameter free to be moved into
    // the overlay below.
    if (waitForLogin([this, target] { resetAchievements(target, true); }, withoutLogin, failed)) return;
    facade().trackEvent("gamecenter_reset_medals");
    _busy.ini(std::move(target));
    // Filed only once the login is settled, so the time spent logging in does not count against
    // the reset.
    _pending.wait(kReset, framework::kAnswerTimeoutMs, [this, failed] {
        traceSystem("GameCenter::the reset did not answer in time");
        _busy.dispose();
        dispatchLogged(failed);
    });
    _answers.call([this] { _extension->resetAchievements(); });
}
