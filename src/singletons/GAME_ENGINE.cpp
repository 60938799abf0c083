// The gateway singleton's handlers.
#include "singletons/GAME_ENGINE.h"

#include "Preloader.h"
#include "settings/GV.h"
#include "framework/host/PlainNumber.h"
#include "runtime/DebugLog.h"

// Hands button presses of the screens to Preloader's link operations, with a debug line before
// each direct call. The check methods in the header only store a key in _link, and
// checkNativeClick turns that key into a call later, so they have to run before it. Achievements
// go through sendAchiev, which asks Preloader for the medal and then tells the listeners of
// achievementSent.
void GAME_ENGINE::gotoTopScore() {
    runtime::debugLog("GAME_ENGINE.gotoTopScore(e) GV.scoreValue " + framework::plainNumber(GV::scoreValue) +
                      " GV.scorePlayer " + framework::plainNumber(GV::scorePlayer));
    Preloader::viewTopScopre();
}

void GAME_ENGINE::gotoMoreGame() {
    runtime::debugLog("GAME_ENGINE.gotoMoreGame(e)");
    Preloader::viewMoreGames();
}

void GAME_ENGINE::sendAchiev(const std::string& name) {
    runtime::debugLog("GAME_ENGINE.sendAchiev(id) " + name);
    Preloader::unlockMedal(name);
    achievementSent.dispatch(name);
}

void GAME_ENGINE::gotoLogo() {
    runtime::debugLog("GAME_ENGINE.gotoLogo(e)");
    Preloader::gotoLogo();
}

void GAME_ENGINE::gotoGooglePlay() {
    runtime::debugLog("GAME_ENGINE.gotoGooglePlay(e)");
    Preloader::viewAndroidVersion();
}

void GAME_ENGINE::gotoApple() {
    runtime::debugLog("GAME_ENGINE.gotoApple(e)");
    Preloader::viewiOsVersion();
}

void GAME_ENGINE::checkNativeClick() {
    if (_link == "google") Preloader::viewAndroidVersion();
    else if (_link == "apple") Preloader::viewiOsVersion();
    else if (_link == "moregames") Preloader::viewMoreGames();
    else if (_link == "topscore") Preloader::viewTopScopre();
    // Clearing the key makes one press open at most one page: a further native click finds no
    // match and does nothing.
    _link.clear();
}
