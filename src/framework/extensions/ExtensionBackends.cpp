// The extensions' class names and the game centre's names of its answers.
#include "framework/extensions/ExtensionBackends.h"

namespace framework {

// Holds the name lists under which the native services are bound and looked up, and the log text
// of a game-centre answer. Each classNames() returns a reference to a local static vector, built
// on the first call and shared by later ones. Order carries meaning: bindExtension gives the first
// name the backend's factory and the others an empty ExtensionClass, so moving another name to the
// front would bind the backend under the wrong class.
const std::vector<std::string>& GameCenterBackend::classNames() {
    static const std::vector<std::string> names = {"extensions.gamecenter.GameCenter",
                                                   "extensions.gamecenter.GameCenterEvent",
                                                   "extensions.gamecenter.GameCenterErrorEvent"};
    return names;
}

// The texts are string literals, so the pointer stays valid for the whole run and the caller frees
// nothing. A new enumerator needs its own case here, or its log text comes out empty.
const char* GameCenterBackend::answerName(GameCenterAnswer a) {
    switch (a) {
        case GameCenterAnswer::LoginSucceeded: return "localPlayerAuthenticated";
        case GameCenterAnswer::LoginFailed: return "localPlayerNotAuthenticated";
        case GameCenterAnswer::LeaderboardOpened: return "leaderboardViewOpened";
        case GameCenterAnswer::LeaderboardClosed: return "leaderboardViewClosed";
        case GameCenterAnswer::AchievementsOpened: return "achievementsViewOpened";
        case GameCenterAnswer::AchievementsClosed: return "achievementsViewClosed";
        case GameCenterAnswer::ScoreReportSucceeded: return "scoreReported";
        case GameCenterAnswer::ScoreReportFailed: return "scoreNotReported";
        case GameCenterAnswer::AchievementReportSucceeded: return "achievementReported";
        case GameCenterAnswer::AchievementReportFailed: return "achievementNotReported";
        case GameCenterAnswer::ResetSucceeded: return "achievementsReset";
        case GameCenterAnswer::ResetFailed: return "achievementsNotReset";
    }
    // Reached only by a value outside the twelve enumerators, such as a cast integer; without it
    // the function would end with no return value, which is undefined.
    return "";
}

const std::vector<std::string>& RateBoxBackend::classNames() {
    static const std::vector<std::string> names = {"extensions.ratebox.RateBox", "extensions.ratebox.RateBoxEvent"};
    return names;
}

const std::vector<std::string>& SocialBackend::classNames() {
    static const std::vector<std::string> names = {"extensions.social.SocialUI", "extensions.social.SocialServiceType"};
    return names;
}

const std::vector<std::string>& DevicePropertiesReader::classNames() {
    // With a single name the loop in bindExtension runs once and registers just the factory, with
    // no ExtensionClass beside it.
    static const std::vector<std::string> names = {"extensions.android.DeviceProperties"};
    return names;
}

const std::vector<std::string>& AdNetworkBackend::classNames() {
    static const std::vector<std::string> names = {"extensions.admob.AdMob", "extensions.admob.AdMobEvent",
                                                   "extensions.admob.AdMobSize", "extensions.admob.AdMobPosition"};
    return names;
}

const std::vector<std::string>& StageAdBackend::classNames() {
    // One backend serves both the banner and the full-screen ad, so StageBanner makes it, while
    // StageFullScreen is bound only as an empty class.
    static const std::vector<std::string> names = {"extensions.iads.StageBanner", "extensions.iads.StageFullScreen",
                                                   "extensions.iads.StageAdEvent"};
    return names;
}

const std::vector<std::string>& IAdBackend::classNames() {
    // Five names give one factory, under IAd, and four empty classes.
    static const std::vector<std::string> names = {"extensions.iad.IAd", "extensions.iad.IAdBannerAlignment",
                                                   "extensions.iad.IAdContentSize", "extensions.iad.IAdEvent",
                                                   "extensions.iad.IAdErrorEvent"};
    return names;
}

const std::vector<std::string>& NotificationBackend::classNames() {
    static const std::vector<std::string> names = {
        "extensions.notifications.NotificationManager", "extensions.notifications.Notification",
        "extensions.notifications.NotificationEvent", "extensions.notifications.NotificationAlertPolicy",
        "extensions.notifications.NotificationIconType"};
    return names;
}

}  // namespace framework
