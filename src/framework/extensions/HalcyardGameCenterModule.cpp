// Game-centre module; no game-centre extension exists on the desktop or in a browser.
#include "framework/extensions/HalcyardGameCenterModule.h"

#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ModuleSupport.h"

using Events = HalcyardGameFrameworkAddonsEvents;

struct HalcyardGameCenterModule::PrivateClass {};

HalcyardGameCenterModule::HalcyardGameCenterModule(const PrivateClass&) {}

std::unique_ptr<HalcyardGameCenterModule> HalcyardGameCenterModule::create() {
    return std::make_unique<HalcyardGameCenterModule>(PrivateClass{});
}

void HalcyardGameCenterModule::ini() {
    std::string error;
    _bClasses = framework::lookUpExtensionClasses(
        {"extensions.gamecenter.GameCenter", "extensions.gamecenter.GameCenterEvent",
         "extensions.gamecenter.GameCenterErrorEvent"},
        error);
    if (!_bClasses) {
        traceSystem(error);
        traceSystem("GameCenter::Error INI GameCenter System. Exctension should be in PACKAGE");
    }
}

// The extension binding itself is per device; no build of ours carries one.
bool HalcyardGameCenterModule::available() const { return false; }

bool HalcyardGameCenterModule::isUserAuthenticated() const { return available(); }

void HalcyardGameCenterModule::showLeaderBoard(const std::string&) {
    dispatchEventWith(Events::GAMECENTER_LEADERBOARD_VIEW_CLOSED);
}

void HalcyardGameCenterModule::showAchievements() { dispatchEventWith(Events::GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED); }

void HalcyardGameCenterModule::takeAchievement(const std::string&, double, bool) {
    dispatchEventWith(Events::GAMECENTER_ACHIEVEMENT_REPORT_FAILED);
}

void HalcyardGameCenterModule::submitScoreToLeaderBoard(const std::string&, double, bool) {
    dispatchEventWith(Events::GAMECENTER_SCORE_REPORT_FAILED);
}

void HalcyardGameCenterModule::resetAchievements() { dispatchEventWith(Events::GAMECENTER_ACHIEVEMENT_RESET_FAILED); }
