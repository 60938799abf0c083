// The service gateway's static operations: one decision by platform per link.
#include "Preloader.h"

#include <algorithm>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "gyrfal/Gyrfal.h"
#include "framework/extensions/HalcyardGameCenterModule.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "settings/EditionSettings.h"
#include "util/GameState.h"

std::shared_ptr<framework::PortalApi> Preloader::_PellucorApi;
std::optional<std::string> Preloader::parthner;

namespace {
// Both values are static and outlive a Preloader, so the reset clears them here; otherwise a new
// start would see the former run's portal and partner key.
const GameState::Member joins{"Preloader", [] {
                                  Preloader::_PellucorApi.reset();
                                  Preloader::parthner.reset();
                              }};

HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
const EditionSettings& settings() { return EditionSettings::instance(); }

// Null for any other key, which makes submitScore send nothing to the portal.
const char* titleOf(const std::string& key) {
    if (key == Preloader::SCORE_HUMAN) return "King of Humans";
    if (key == Preloader::SCORE_ORK) return "King of Orcs";
    if (key == Preloader::SCORE_ELF) return "King of Elves";
    return nullptr;
}
}  // namespace

// --- start path -------------------------------------------------------------------------------

Preloader::~Preloader() { stopFrames(); }

void Preloader::onAddedToStage() {
    // Before the facade exists, so that its first lines are written.
    HalcyardTraceModule::instance().enableCategory(HalcyardTraceModule::SYSTEM);
    loaderZ();
}

// Picks one of three roads to ini(): waiting for the program file (installed, or no portal found),
// reporting progress to the partner's page, or waiting for the portal to initialise. A portal that
// cannot be initialised falls back to the file wait.
void Preloader::loaderZ() {
    auto& f = facade();
    if (f.isAir()) {
        loaderDef();
        return;
    }
    const auto& s = settings();
    auto portal = f.host().findPortal({s.portalClass("PellucorApi"), s.portalClass("PellucorApiEvent"),
                                       s.portalClass("PellucorApiPortals"), s.portalClass("NumberCrypto"),
                                       s.portalClass("PellucorApiLinks")});
    if (!portal) {
        loaderDef();
        return;
    }
    // Stored before the partner check, so the static link operations can use the portal on the
    // partner's page too.
    _PellucorApi = portal;
    auto& host = f.host();
    if (host.programAddress().find(s.partnerDomain()) != std::string::npos || parthner == s.partnerKey()) {
        parthner = s.partnerKey();
        _bReporting = true;
        // Listeners must leave the old host before _framesOf is replaced, because stopFrames
        // reaches them through that pointer.
        stopFrames();
        _framesOf = f.hostPtr();
        host.nativeFrame.add([this] { handlerProgress(); }, this);
        host.allowDomain(s.partnerDomain());
        if (host.bridgeAvailable()) {
            std::weak_ptr<bool> alive = _alive;
            // With a bridge the page decides when the game begins, by calling this. The callback
            // holds a bare `this`, so it must check the token before using it.
            host.addPageCallback("startGame", [this, alive] {
                if (!alive.expired()) ini();
            });
        }
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // Subscribed before the portal is initialised, so that an immediate answer is not missed.
    bool ok = portal->onceInitialised([this, alive] {
        if (!alive.expired()) ini();
    });
    // If subscribing failed, the portal is not initialised at all.
    ok = ok && portal->ini("WENDLOCK", std::nullopt, s.gameKey(), false, true, false);
    if (!ok) loaderDef();
}

void Preloader::handlerProgress() {
    if (!_bReporting) return;
    auto& host = facade().host();
    double total = host.programBytesTotal();
    // 512 of 2048 bytes give 25. A total of zero counts as fully loaded, which avoids a division
    // by zero.
    int percent = total > 0 ? static_cast<int>(host.programBytesLoaded() * 100 / total) : 100;
    percent = std::clamp(percent, 0, 100);
    bool bridge = host.bridgeAvailable();
    // A page that does not take the report cannot be relied on to call "startGame", so the start
    // switches to the file wait.
    if (bridge && !host.callPage("setPreloaderProgress", {runtime::Value(static_cast<std::int64_t>(percent))})) {
        _bReporting = false;
        loaderDef();
        return;
    }
    if (percent < 100) return;
    _bReporting = false;
    // With a bridge, nothing more happens here: the start is left to "startGame". Without one, the
    // timer starts the game.
    if (!bridge) {
        std::weak_ptr<bool> alive = _alive;
        host.setTimeout(
            [this, alive] {
                if (!alive.expired()) ini();
            },
            START_DELAY_MS);
    }
}

void Preloader::loaderDef() {
    // A second call while waiting must not add a second listener.
    if (_bWaitingForFile) return;
    _bWaitingForFile = true;
    _framesOf = facade().hostPtr();
    // Checked on every frame, and so also when the file had arrived before the wait began.
    auto* host = _framesOf.get();
    // The listener holds a bare host pointer, which _framesOf keeps valid until stopFrames removes
    // the listener.
    host->nativeFrame.add(
        [this, host] {
            // When both sizes are zero the wait ends on the first frame.
            if (!_bWaitingForFile || host->programBytesLoaded() < host->programBytesTotal()) return;
            _bWaitingForFile = false;
            ini();
        },
        this);
}

void Preloader::ini() {
    if (_bStarted) return;  // one main class, whichever start request comes first
    // If creation fails the flag stays false, so a later start request may try again.
    _bStarted = facade().host().createMainClass(MAIN_CLASS);
    if (_bStarted) {
        // Clearing both flags makes any listener still called in the current frame return at its
        // first check.
        _bReporting = false;
        _bWaitingForFile = false;
        stopFrames();
    }
}

void Preloader::stopFrames() {
    if (_framesOf) _framesOf->nativeFrame.removeOwner(this);
    _framesOf.reset();
}

// False means that nothing was opened, which callers with a page fallback take as the sign to use
// it.
bool Preloader::portalNavigate(const std::string& link) {
    if (facade().isAir() || !_PellucorApi) return false;
    return _PellucorApi->navigateTo(link);
}

void Preloader::openPage(const std::string& role) { facade().getUrl(settings().page(role)); }

void Preloader::viewTopScopre(const std::string& key) {
    // The iOS test must come first, as the installed-program test below returns without opening
    // anything. The key matters for iOS alone; the portal shows one score page.
    if (facade().isIOs()) {
        if (auto board = settings().leaderboardId(key)) facade().gamecenter().showLeaderBoard(*board);
        return;
    }
    if (facade().isAir()) return;
    portalNavigate("TO_GAME_SCORE");
}

void Preloader::submitScore(const std::string& key, double total) {
    // A key without a leaderboard id is dropped silently. The portal road needs the interface, a
    // table code and a title, and skips the score if one is missing.
    if (facade().isIOs()) {
        if (auto board = settings().leaderboardId(key)) facade().gamecenter().submitScoreToLeaderBoard(*board, total, nullptr, true);
        return;
    }
    if (facade().isAir() || !_PellucorApi) return;
    auto code = settings().scoreTableCode(key);
    const char* title = titleOf(key);
    if (code && title) _PellucorApi->sendTemporaryScore(*code, title, total);
}

void Preloader::unlockMedal(const std::string& name) {
    // Unlike scores, achievements take this road on every installed platform, not just iOS.
    if (facade().isAir()) {
        if (auto id = settings().achievementId(name)) facade().gamecenter().takeAchievement(*id, 100, nullptr, false);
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
    // The portal's own link is tried first, and the plain page opens if that fails.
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
    // The two roads are independent: the installed program shows an advertisement that is ready,
    // and a page with a bridge is told to show its own.
    if (interstitial.isReady() && facade().isAir()) interstitial.show(true);
    auto& host = facade().host();
    if (host.bridgeAvailable()) host.callPage("showMidRoll", {});
}

bool Preloader::checkNativeClickOnButton(const gyrfal::DisplayObject& button, double x, double y) {
    auto* g = gyrfal::Gyrfal::current();
    if (!g) return false;
    // Bounds are taken relative to the stage, so nested buttons are compared in the same design
    // units as the converted click.
    auto b = button.getBounds(g->stage().get());
    return checkNativeClickOnButton(framework::ViewRect{b.x, b.y, b.width, b.height}, x, y);
}

bool Preloader::checkNativeClickOnButton(const framework::ViewRect& b, double x, double y) {
    auto gyrfal = facade().gyrfal();
    if (!gyrfal) return false;
    auto v = gyrfal->viewPort();
    // Written as a negated comparison so that not-a-number is refused along with zero and negative
    // sizes, before the division below.
    if (!(v.width > 0) || !(v.height > 0)) return false;
    const auto& res = facade().resolution();
    // Takes off the viewport's origin, then scales to design units. With a design width of 1024
    // and a viewport 2048 wide starting at 100, a click at 612 becomes (612 - 100) * 0.5 = 256.
    double px = (x - v.x) * (res.width / v.width), py = (y - v.y) * (res.height / v.height);
    return b.x <= px && px <= b.x + b.width && b.y <= py && py <= b.y + b.height;
}
