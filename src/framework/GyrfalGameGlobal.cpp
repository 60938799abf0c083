// Runtime kind for the screens and popups, and the older viewport helpers nothing uses.
#include "framework/GyrfalGameGlobal.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/host/PlainNumber.h"
#include "framework/host/ViewFit.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"

using framework::PixelSize;
using framework::ViewRect;

// Ties the display framework to its surroundings: it picks the viewport, starts and stops the
// rendering and announces when the game can draw. setGyrfal takes the display host and listens for
// its context; onContextCreated then sizes the stage, applies a fit, adds the platform or resize
// listeners the first time, starts the framework and sends gyrfalReady. Under isAir the fit comes
// from the whole screen, otherwise from the stage. The fits are cached in mutable state, and the
// listeners are registered under this object as owner so that dropListeners can take them all
// back.
GyrfalGameGlobal::GyrfalGameGlobal(Token) {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    auto& host = facade.host();
    const bool air = facade.isAir(), browser = facade.isBrowser();
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    const std::string dashes = "------------------------------";
    runtime::debugLog("GyrfalGameGlobal debug " + b(_bDebug));
    runtime::debugLog(dashes);
    runtime::debugLog("isAir " + b(air));
    runtime::debugLog("isFlashPlayer " + b(!air));
    runtime::debugLog("isBrowser " + b(browser));
    runtime::debugLog("isOther " + b(!air && !browser));
    runtime::debugLog(dashes);
    auto screen = host.screenSize();
    runtime::debugLog("screenResolutionX " + framework::plainNumber(screen.width));
    runtime::debugLog("screenResolutionY " + framework::plainNumber(screen.height));
    runtime::debugLog(dashes);
}

GyrfalGameGlobal::~GyrfalGameGlobal() { dropListeners(); }

bool GyrfalGameGlobal::isAir() const { return HalcyardGameFrameworkAddons::instance().isAir(); }

framework::FrameworkHost& GyrfalGameGlobal::host() const { return HalcyardGameFrameworkAddons::instance().host(); }

// --- tables ------------------------------------------------------------------------------------

const ViewRect& GyrfalGameGlobal::gameResolution() {
    static const ViewRect r{0, 0, 1024, 768};
    return r;
}

const std::map<std::string, PixelSize>& GyrfalGameGlobal::fullScreenTable() {
    static const std::map<std::string, PixelSize> t{{IPHONE, {768, 1024}}, {IPAD, {1536, 2048}}};
    return t;
}

// Sizes are portrait, width before height; viewPort() swaps them when the stage is not portrait.
const std::map<std::string, PixelSize>& GyrfalGameGlobal::deviceTable() {
    static const std::map<std::string, PixelSize> t{{IPHONE, {320, 480}}, {IPAD, {384, 512}}};
    return t;
}

// --- orientation and viewports -------------------------------------------------------------------

bool GyrfalGameGlobal::portrait() const {
    auto s = host().stageSize();
    return s.height > s.width;
}

bool GyrfalGameGlobal::landscape() const {
    auto s = host().stageSize();
    return s.width > s.height;
}

bool GyrfalGameGlobal::iPad() const {
    // Asked of the host once and then remembered for the life of this object.
    if (!_bIPad) _bIPad = framework::iPadScreen(host().screenSize());
    return *_bIPad;
}

ViewRect GyrfalGameGlobal::viewPort() const {
    if (!_viewPort) {
        auto size = deviceTable().at(iPad() ? IPAD : IPHONE);
        ViewRect v{0, 0, size.width, size.height};
        // A square stage counts as not portrait, so it is swapped too: the iPad entry 384 by 512
        // becomes 512 by 384. The result is cached, so a later turn of the stage does not change
        // it.
        if (!portrait()) std::swap(v.width, v.height);
        _viewPort = v;
    }
    return *_viewPort;
}

ViewRect GyrfalGameGlobal::transformViewPort(double w, double h) {
    const auto& design = gameResolution();
    return framework::fitDesign(design.width, design.height, w, h, false);
}

// The size is first put through laidOut with the stage's present orientation, so the fit depends
// on how the stage lies at the time of the call, not just on the numbers passed in.
ViewRect GyrfalGameGlobal::fitLaidOut(const PixelSize& size) const {
    const auto s = framework::laidOut(size, landscape(), host().screenTurns());
    return transformViewPort(s.width, s.height);
}

namespace {
// A fit is kept once it has an area; an empty one is asked again next time.
ViewRect kept(std::optional<ViewRect>& cache, const std::function<ViewRect()>& compute) {
    // A host may report no size yet. A fit with width 0 is returned but not stored, so the next
    // call measures again; one with an area is stored and ends the measuring until the cache is
    // reset.
    if (cache) return *cache;
    ViewRect fit = compute();
    if (fit.width > 0 && fit.height > 0) cache = fit;
    return fit;
}
}  // namespace

// This cache is not reset on a resize, unlike that of viewPortStage().
ViewRect GyrfalGameGlobal::viewPortFillScreen() const {
    return kept(_viewPortFillScreen, [this] { return fitLaidOut(host().screenSize()); });
}

ViewRect GyrfalGameGlobal::viewPortStage() const {
    return kept(_viewPortStage, [this] { return fitLaidOut(host().stageSize()); });
}

// --- the display framework -------------------------------------------------------------------------

void GyrfalGameGlobal::dropListeners() {
    // The platform host is held weakly and may be gone already, in which case there is nothing to
    // take back. The listeners capture a raw this, so they must be removed before this object dies
    // and before _gyrfal is replaced.
    if (auto listened = _listened.lock())
        for (auto* s : {&listened->activated, &listened->deactivated}) s->removeOwner(this);
    _listened.reset();
    if (_gyrfal)
        for (auto* s : {&_gyrfal->contextCreated, &_gyrfal->stageResized}) s->removeOwner(this);
}

void GyrfalGameGlobal::setGyrfal(std::shared_ptr<framework::GyrfalHost> gyrfal) {
    dropListeners();
    _gyrfal = std::move(gyrfal);
    // A new display host has none of the first-context listeners, so they have to be added again
    // for it.
    _bFirstContext = true;
    if (!_gyrfal) return;
    // Multitouch simulation off, error checking on; no antialiasing, the framework's own start.
    _gyrfal->configure(false, true, 0);
    _gyrfal->contextCreated.add([this] { onContextCreated(); }, this);
}

void GyrfalGameGlobal::applyViewPort(const ViewRect& fit) {
    // Leaving the last viewport in place is the answer to an empty area; the caller is not told
    // and goes on.
    if (fit.width <= 0 || fit.height <= 0) {
        runtime::debugLog("GyrfalGameGlobal.applyViewPort: no area to show the game in; the viewport stays as it was");
        return;
    }
    _gyrfal->setViewPort(fit);
}

void GyrfalGameGlobal::onContextCreated() {
    const auto& design = gameResolution();
    // Stage size and viewport are set for every context, since a context can be created more than
    // once.
    _gyrfal->setStageSize(design.width, design.height);
    bool air = isAir();
    applyViewPort(air ? viewPortFillScreen() : viewPortStage());
    // Without this guard each new context would add another set of listeners, and one resize or
    // activation would run them several times over.
    if (_bFirstContext) {
        _bFirstContext = false;
        if (air) {
            auto& platform = host();
            platform.deactivated.add([this] { _gyrfal->stop(); }, this);
            platform.activated.add([this] { _gyrfal->start(); }, this);
            // Remembers which host was listened to, so that dropListeners can find the same
            // signals later.
            _listened = HalcyardGameFrameworkAddons::instance().hostPtr();
        } else {
            // A resized page area gets a fresh fit of its whole new size.
            _gyrfal->stageResized.add(
                [this] {
                    // Without the reset the cached fit of the old size would be returned and the
                    // resize would have no effect.
                    _viewPortStage.reset();
                    applyViewPort(viewPortStage());
                },
                this);
        }
    }
    // Runs for later contexts as well, and before the signal, so listeners to gyrfalReady find the
    // framework already started. They can hear it more than once.
    _gyrfal->start();
    // Without an event bus the framework still runs; just the announcement is left out, and it is
    // not sent later unless another context is created.
    if (!GV::game_signals) {
        runtime::debugLog("GyrfalGameGlobal.onContextCreated: no event bus yet; gyrfalReady not sent");
        return;
    }
    GV::game_signals->gyrfalReady.dispatch();
}
