// The service gateway's static operations: one decision by platform per link.
#include "Preloader.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/extensions/HalcyardGameCenterModule.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "settings/EditionSettings.h"

std::shared_ptr<framework::PortalApi> Preloader::_PellucorApi;
std::optional<std::string> Preloader::parthner;

namespace {
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
const EditionSettings& settings() { return EditionSettings::instance(); }

const char* titleOf(const std::string& key) {
    if (key == Preloader::SCORE_HUMAN) return "King of Humans";
    if (key == Preloader::SCORE_ORK) return "King of Orcs";
    if (key == Preloader::SCORE_ELF) return "King of Elves";
    return nullptr;
}
}  // namespace

void Preloader::resetForTests() {
    _PellucorApi.reset();
    parthner.reset();
}

bool Preloader::portalNavigate(const std::string& link) {
    if (facade().isAir() || !_PellucorApi) return false;
    return _PellucorApi->navigateTo(link);
}

void Preloader::openPage(const std::string& role) { facade().getUrl(settings().page(role)); }

void Preloader::viewTopScopre(const std::string& key) {
    if (facade().isIOs()) {
        if (auto board = settings().leaderboardId(key)) facade().gamecenter().showLeaderBoard(*board);
        return;
    }
    if (facade().isAir()) return;
    portalNavigate("TO_GAME_SCORE");
}

void Preloader::submitScore(const std::string& key, double total) {
    if (facade().isIOs()) {
        if (auto board = settings().leaderboardId(key)) facade().gamecenter().submitScoreToLeaderBoard(*board, total, true);
        return;
    }
    if (facade().isAir() || !_PellucorApi) return;
    auto code = settings().scoreTableCode(key);
    const char* title = titleOf(key);
    if (code && title) _PellucorApi->sendTemporaryScore(*code, title, total);
}

void Preloader::unlockMedal(const std::string& name) {
    if (facade().isAir()) {
        if (auto id = settings().achievementId(name)) facade().gamecenter().takeAchievement(*id, 100, false);
        return;
    }
    auto code = settings().medalCode(name);
    if (!_PellucorApi || !code) return;
    // The subscription only ends itself; nothing depends on the outcome.
    _PellucorApi->onceSendScoreCanceled([] {});
    _PellucorApi->unlockMedal(*code, name);
}

void Preloader::viewMedals() {
    if (facade().isIOs()) {
        facade().gamecenter().showAchievements();
        return;
    }
    portalNavigate("TO_GAME_ACHIVMENTS");
}

void Preloader::viewMoreGames() {
    if (facade().isAir()) {
        openPage(facade().isAndroid() ? "publisherAndroid" : "publisherIos");
        return;
    }
    if (!portalNavigate("TO_PORTAL_BY_MORE_GAMES")) openPage("portalHome");
}

void Preloader::gotoLogo() { viewMoreGames(); }

void Preloader::viewiOsVersion() {
    if (!portalNavigate("TO_STORE_GAME_APPLE")) openPage("editionIos");
}

void Preloader::viewAndroidVersion() {
    if (!portalNavigate("TO_STORE_GAME_ANDROID")) openPage("editionAndroid");
}

void Preloader::viewWalk() { openPage("walkthrough"); }

void Preloader::showMidRoll() {
    auto& interstitial = facade().interstitial();
    if (interstitial.isReady() && facade().isAir()) interstitial.show(true);
    auto& host = facade().host();
    if (host.bridgeAvailable()) host.callPage("showMidRoll", {});
}

bool Preloader::checkNativeClickOnButton(const framework::ViewRect& b, double x, double y) {
    auto gyrfal = facade().gyrfal();
    if (!gyrfal) return false;
    auto v = gyrfal->viewPort();
    if (!(v.width > 0) || !(v.height > 0)) return false;
    const auto& res = facade().resolution();
    double px = (x - v.x) * (res.width / v.width), py = (y - v.y) * (res.height / v.height);
    return b.x <= px && px <= b.x + b.width && b.y <= py && py <= b.y + b.height;
}
