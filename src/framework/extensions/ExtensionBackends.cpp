// The extensions' class names and the game centre's names of its answers.
#include "framework/extensions/ExtensionBackends.h"

namespace framework {

const std::vector<std::string>& GameCenterBackend::classNames() {
    static const std::vector<std::string> names = {"extensions.gamecenter.GameCenter",
                                                   "extensions.gamecenter.GameCenterEvent",
                                                   "extensions.gamecenter.GameCenterErrorEvent"};
    return names;
}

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
    static const std::vector<std::string> names = {"extensions.android.DeviceProperties"};
    return names;
}

}  // namespace framework
