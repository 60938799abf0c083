// The framework facade: platform kind, descriptor, viewport fit, preroll, GPU context handling,
// readiness, loaders, store, analytics, delays, asset scale and module access.
#include "framework/HalcyardGameFrameworkAddons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <sstream>
#include <utility>

#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/extensions/ExtensionBackends.h"
#include "framework/extensions/FrameworkModules.h"
#include "framework/host/ViewFit.h"
#include "framework/view/HalcyardMoreGamesSprite.h"
#include "runtime/Picture.h"
#include "runtime/web/WebAddress.h"
#include "settings/EditionSettings.h"

using framework::PicturePtr;
using framework::ViewRect;
using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

// The platform and the library that the facade's constructor copies into its own members. bindHost
// fills the pair, and it has to do so before the facade is first used.
struct Bound {
    std::shared_ptr<framework::FrameworkHost> host;
    std::shared_ptr<framework::NativeLibrary> library;
};
Bound& bound() {
    static Bound b;
    return b;
}
// The function registered here empties both pointers of the static pair. After it has run, a new
// facade needs another bindHost, or its constructor aborts.
const GameState::Member joinsBound{"HalcyardGameFrameworkAddons platform", [] { bound() = {}; }};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold for bytes above 127.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Skips leading white space and stops at the next one: "iOS 9.1" gives "iOS". Empty or blank text
// gives an empty string.
std::string firstToken(const std::string& s) {
    std::istringstream in(s);
    std::string t;
    in >> t;
    return t;
}
// Halves towards positive infinity: -2.5 gives -2.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

const std::string kDashes = "------------------------------------------------";

}  // namespace

// Replaces the stored pair for the next facade to be constructed. A facade that already exists
// keeps the pointers it copied. The library may be null, in which case the preroll simply has no
// progress bar, but a null host aborts at the first use.
void HalcyardGameFrameworkAddons::bindHost(std::shared_ptr<framework::FrameworkHost> host,
                                           std::shared_ptr<framework::NativeLibrary> library) {
    bound().host = std::move(host);
    bound().library = std::move(library);
}

HalcyardGameFrameworkAddons::HalcyardGameFrameworkAddons(GameSingleton::Token)
    : _host(bound().host), _library(bound().library) {
    if (!_host) {
        // Without a platform nothing could be loaded or shown; fail loudly at the first use.
        std::fprintf(stderr, "HalcyardGameFrameworkAddons: no platform bound before first use\n");
        std::abort();
    }
    std::string v = lower(_host->versionText());
    // A substring test on the lower-cased text, with "and" tried before "ios". Text holding
    // neither counts as WEB, so that value also covers systems that are not browsers.
    _stOs = v.find("and") != std::string::npos ? ANDROID : v.find("ios") != std::string::npos ? IOS : WEB;
    // Native delays tick from construction on, so delayNative works before ini and before a
    // display framework is set. The owner argument is what lets the destructor take the callback
    // off again.
    _host->nativeFrame.add([this] { tickDelays(_nativeDelays); }, this);

    std::string player = _host->playerType();
    traceSystem(kDashes);
    traceSystem("HalcyardGameFrameworkAddons version", version);
    traceSystem("Gyrfal version", "1.0");
    traceSystem("isAir", isAir());
    traceSystem("isBrowser", isBrowser());
    traceSystem("isStandAlone", player == "StandAlone");
    traceSystem("isExternal", player == "External");
    traceSystem("isIOs", isIOs());
    traceSystem("isAndroid", isAndroid());
    traceSystem("version", _host->versionText());
    if (!_host->runtimeVersion().empty()) traceSystem("runtimeVersion", _host->runtimeVersion());
    traceSystem(kDashes);
}

// The callbacks capture a raw this, so each signal they may have been added to is cleared of this
// owner before the object goes. Removing by owner covers callbacks from ini, setGyrfal and
// onContextCreated alike.
HalcyardGameFrameworkAddons::~HalcyardGameFrameworkAddons() {
    for (auto* s : {&_host->nativeFrame, &_host->activated, &_host->deactivated, &_host->suspended, &_host->hidden,
                    &_host->shown})
        s->removeOwner(this);
    if (_gyrfal)
        for (auto* s : {&_gyrfal->frame, &_gyrfal->contextCreated, &_gyrfal->contextError, &_gyrfal->stageResized})
            s->removeOwner(this);
    // exists() is asked first, so that shutting down does not create the depositary manager merely
    // to unsubscribe from it.
    if (_listeningProgress && HalcyardGameFrameworkDepositaryManager::exists())
        HalcyardGameFrameworkDepositaryManager::instance().removeEventListenersOf(this);
}

// --- runtime kind ---------------------------------------------------------------------------

bool HalcyardGameFrameworkAddons::isAir() const { return _host->playerType() == "Desktop"; }
// Not the opposite of isAir: a player type such as "StandAlone" or "External" makes both answers
// false.
bool HalcyardGameFrameworkAddons::isBrowser() const {
    auto p = _host->playerType();
    return p == "ActiveX" || p == "PlugIn";
}
// Compares the whole first word regardless of case, so "iOS 9.1" matches while a text that merely
// contains "ios" later on does not. The constructor's test for _stOs is the looser substring
// search.
bool HalcyardGameFrameworkAddons::isIOs() const { return upper(firstToken(_host->versionText())) == "IOS"; }
bool HalcyardGameFrameworkAddons::isAndroid() const { return upper(firstToken(_host->versionText())) == "AND"; }

// --- start-up -------------------------------------------------------------------------------

void HalcyardGameFrameworkAddons::ini(const std::string& appleId, Picture preroll, Picture border,
                                      const std::string& descriptorXml, bool debug, const std::string& scale) {
    // A second call changes nothing: the settings, store and preroll of the first one stay.
    if (_bInitialized) {
        traceSystem("HalcyardGameFrameworkAddons.ini: already initialised");
        return;
    }
    // Also opens stage(), which returns null until this flag is set.
    _bInitialized = true;
    _host->setNativeStageNoScale();
    _bDebug = debug;
    _doPreroll = std::move(preroll);
    _doPrerollBorder = std::move(border);
    // Any text other than SCALE_NO_BORDER falls back to SCALE_SHOW_ALL, so the rest of the code
    // has just two modes to tell apart.
    _stScale = scale == SCALE_NO_BORDER ? SCALE_NO_BORDER : SCALE_SHOW_ALL;
    // Has to come before the store is opened below, because the store's name is built from the
    // descriptor's id.
    readDescriptor(descriptorXml);
    _stApleId = appleId;
    // A window that cannot turn as a phone's screen does is given the descriptor's orientation.
    if (!_host->screenTurns()) _host->orientWindow(landscape());

    _store = _host->openStore(*_stAppName + STORE_SUFFIX);

    // With no pictures given, both preroll steps are counted before this call returns. With
    // pictures they are counted later, so nothing below may rely on the preroll being in place.
    startPreroll();

    _moreGamesUrl = EditionSettings::instance().assetHost() + "/api/xml/mobile/games.xml?{time}";
    // The placeholder, six characters long, becomes a random fraction. The address thus differs
    // from run to run, and a cache that goes by address does not answer with an old list.
    if (auto at = _moreGamesUrl.find("{time}"); at != std::string::npos)
        _moreGamesUrl.replace(at, 6, framework::plainNumber(_host->randomFraction()));

    // The class may be unavailable, which leaves _tracker null; trackEvent then does nothing.
    _tracker = _host->classes().create<framework::AnalyticsTracker>(framework::AnalyticsTracker::CLASS);
    if (_tracker) _tracker->start(EditionSettings::instance().analyticsAccount());
    _depositary = std::make_shared<AddonsDepositary>();

    HalcyardMoreGamesModule::instance().ini();
    interstitial().ini();
    devices().ini();
    HalcyardGameFrameworkAddonsLocalisation::ini();

    // Only the installed program follows suspension and the window's visibility; in other players
    // update and natificate are not tied to these signals.
    if (isAir()) {
        _host->suspended.add([] { traceSystem("SUSPEND"); }, this);
        // The catalogue follows the window leaving the screen and coming back, not every change
        // of focus (a click into another window).
        _host->shown.add([this] { update(); }, this);
        _host->hidden.add([this] { natificate(); }, this);
    }
}

namespace {
// The namespace prefix of the descriptor's elements, taken from its root ("x:" for "x:application").
std::string elementPrefix(const pugi::xml_node& root) {
    std::string rootName = root.name();
    auto colon = rootName.find(':');
    return colon == std::string::npos ? "" : rootName.substr(0, colon + 1);
}
}  // namespace

// A descriptor that does not parse is logged but does not stop the start. Lookups on missing
// pugixml nodes give empty text, so the id, version and aspect ratio may end up as empty strings.
void HalcyardGameFrameworkAddons::readDescriptor(const std::string& descriptorXml) {
    _xmlApp = std::make_unique<pugi::xml_document>();
    if (!_xmlApp->load_string(descriptorXml.c_str()))
        traceSystem("Error: the application descriptor does not parse");
    // getAppProperty reads _xmlApp, so the document has to be created and loaded before this line.
    // The name is lower-cased here, while trackEvent uses the id as the descriptor writes it.
    _stAppName = lower(getAppProperty("id"));
    _stAppVersion = getAppProperty("versionNumber");
    auto root = _xmlApp->document_element();
    const std::string prefix = elementPrefix(root);
    // The ratio sits one level down, inside initialWindow, where getAppProperty does not look.
    // Both levels need the root's prefix, since pugixml compares element names as plain text,
    // prefix included.
    _aspectRatio = root.child((prefix + "initialWindow").c_str()).child((prefix + "aspectRatio").c_str()).text().get();
}

// Finds direct children of the root only. It returns an empty string before ini has read the
// descriptor as well as for an element that is absent, so a caller cannot tell the two apart.
std::string HalcyardGameFrameworkAddons::getAppProperty(const std::string& name) const {
    if (!_xmlApp) return {};
    auto root = _xmlApp->document_element();
    return root.child((elementPrefix(root) + name).c_str()).text().get();
}

// --- geometry -------------------------------------------------------------------------------

ViewRect HalcyardGameFrameworkAddons::transformViewPort(double w, double h) const {
    ViewRect fit = framework::fitDesign(_pAssetGameResolution.width, _pAssetGameResolution.height, w, h,
                                        _stScale == SCALE_NO_BORDER);
    // Each value is rounded on its own, so the right edge can move by a pixel: x 0.5 and width 9.5
    // end at 10 unrounded, but become 1 and 10 and end at 11.
    return {roundHalfUp(fit.x), roundHalfUp(fit.y), roundHalfUp(fit.width), roundHalfUp(fit.height)};
}

// Works from the full screen size, laid out by landscape() and by whether the screen can turn, and
// not from the size of the current window.
ViewRect HalcyardGameFrameworkAddons::viewPortFillScreen() const {
    const auto s = framework::laidOut(_host->screenSize(), landscape(), _host->screenTurns());
    return transformViewPort(s.width, s.height);
}

// The same fit as viewPortFillScreen, but taken from the stage, which is the area the player
// really gives the program.
ViewRect HalcyardGameFrameworkAddons::viewPortStage() const {
    const auto s = framework::laidOut(_host->stageSize(), landscape(), _host->screenTurns());
    return transformViewPort(s.width, s.height);
}

// The preroll, its borders and the GPU viewport all take their rectangle from here. They line up
// on screen only as long as they share this choice.
ViewRect HalcyardGameFrameworkAddons::screenFit() const { return isAir() ? viewPortFillScreen() : viewPortStage(); }

// Does nothing until setGyrfal has been given a display framework. It is called for each context
// creation, resize and activation, so it must stay harmless when repeated.
void HalcyardGameFrameworkAddons::updateViewPort() {
    if (!_gyrfal) return;
    // The framework's stage keeps the design size whatever the window measures. Only the viewport
    // changes, so game coordinates stay in design units.
    _gyrfal->setStageSize(_pAssetGameResolution.width, _pAssetGameResolution.height);
    _host->setNativeStageNoScale();
    ViewRect fit = screenFit();
    // A window without any area would give an empty viewport. The earlier one is kept until a
    // later call finds a real size.
    if (fit.width <= 0 || fit.height <= 0) {
        traceSystem("updateViewPort: no area to show the game in; the viewport stays as it was");
        return;
    }
    _gyrfal->setViewPort(fit);
}

namespace {
// How much of the design is cut off at the near edge, in design units. A viewport at y -60 with
// height 960 and a design height of 768 gives 60 * 768 / 960 = 48. An offset of zero or more cuts
// nothing and gives 0.
double edgeStart(double offset, double size, double design) {
    return offset < 0 && size > 0 ? std::fabs(offset) * design / size : 0;
}
// The far edge of the visible part, in design units. With y -60, height 960 and design height 768
// it gives (960 - 60) * 768 / 960 = 720, which mirrors the 48 that edgeStart gives. An offset of
// zero or more gives the whole design size.
double edgeEnd(double offset, double size, double design) {
    // Written as a negated comparison so that a NaN size ends here too. An empty viewport reports
    // the full design as visible instead of dividing by zero.
    if (!(size > 0)) return design;
    return offset < 0 ? (size - std::fabs(offset)) * design / size : size * design / size;
}
}  // namespace

// The four edges mark the part of the design space that is on screen, for placing things that must
// not be cut off. Without a display framework they read an empty viewport and so report the whole
// design: 0 for top and left, the design size for bottom and right.
double HalcyardGameFrameworkAddons::top() const {
    auto v = _gyrfal ? _gyrfal->viewPort() : ViewRect{};
    return edgeStart(v.y, v.height, _pAssetGameResolution.height);
}
double HalcyardGameFrameworkAddons::bottom() const {
    auto v = _gyrfal ? _gyrfal->viewPort() : ViewRect{};
    return edgeEnd(v.y, v.height, _pAssetGameResolution.height);
}
double HalcyardGameFrameworkAddons::left() const {
    auto v = _gyrfal ? _gyrfal->viewPort() : ViewRect{};
    return edgeStart(v.x, v.width, _pAssetGameResolution.width);
}
double HalcyardGameFrameworkAddons::right() const {
    auto v = _gyrfal ? _gyrfal->viewPort() : ViewRect{};
    return edgeEnd(v.x, v.width, _pAssetGameResolution.width);
}

// --- native stage, older devices' small viewport ----------------------------------------------

std::shared_ptr<runtime::NativeStage> HalcyardGameFrameworkAddons::stage() const {
    // Null before ini, even though the host already exists by then, so callers have to check.
    return _bInitialized ? _host->nativeStage() : nullptr;
}

// Decided from the screen size at the first call and then kept; a later change of screen does not
// alter the answer.
bool HalcyardGameFrameworkAddons::iPad() const {
    if (!_bIPad) _bIPad = framework::iPadScreen(_host->screenSize());
    return *_bIPad;
}

// Kept after the first call together with the orientation found then. Turning the screen later
// does not swap the sides again.
ViewRect HalcyardGameFrameworkAddons::viewPort() const {
    if (!_viewPort) {
        ViewRect v = iPad() ? ViewRect{0, 0, 512, 384} : ViewRect{0, 0, 480, 320};
        if (portrait()) std::swap(v.width, v.height);
        _viewPort = v;
    }
    return *_viewPort;
}

// --- asset scale ----------------------------------------------------------------------------

double HalcyardGameFrameworkAddons::getScale(bool force) const {
    // Before the display framework exists its content scale is the default, 1.
    double c = _gyrfal ? _gyrfal->contentScale() : 1;
    // On systems other than Android and iOS neither flag is changed, so only the content scale and
    // force decide there.
    bool high = true, crashed = false;
    // Android alone also asks the depositary manager whether there was a crash; after one, the
    // small assets are used even on a fast device.
    if (isAndroid()) {
        high = devices().isHighDevicePerfomance();
        crashed = HalcyardGameFrameworkDepositaryManager::instance().isCrashed();
    } else if (isIOs()) {
        high = devices().isHighDevicePerfomance();
    }
    // One reason is enough to halve: a content scale of at most 0.5, a slow device, or a crash. A
    // content scale of 2 on a fast device gives 1, and the same with force gives 0.5.
    double base = (c <= 0.5 || !high || crashed) ? 0.5 : 1;
    double result = (base <= 0.5 || force) ? 0.5 : 1;
    traceSystem("getScale contentScaleFactor", c, "scale", result);
    return result;
}

std::string HalcyardGameFrameworkAddons::getPathByScale(const std::string& path, bool force) const {
    // Comparing doubles for equality works here because getScale returns exactly 0.5 or 1, both of
    // which binary floating point holds without error.
    std::string t = getScale(force) == 0.5 ? "x1" : "x2";
    std::string out;
    // Each '@' in the path is replaced, not just the first: "ui/@/bar@.png" at full scale becomes
    // "ui/x2/barx2.png". A path without one comes back unchanged.
    for (char ch : path) {
        if (ch == '@') out += t;
        else out += ch;
    }
    return out;
}

// --- preroll ---------------------------------------------------------------------------------

namespace {
// A library object's x for the tweening library.
class NativeX : public tween::Tweenable {
public:
    explicit NativeX(framework::NativeObjectPtr o) : _o(std::move(o)) {}
    std::optional<double> getProperty(const std::string& name) const override {
        // Any property but x is refused, here and in setProperty, so a tween on this wrapper can
        // only move the object sideways.
        if (name != "x") return std::nullopt;
        return _o->x();
    }
    bool setProperty(const std::string& name, double value) override {
        if (name != "x") return false;
        _o->setX(value);
        return true;
    }

private:
    framework::NativeObjectPtr _o;
};
}  // namespace

// Runs the two picture steps one after the other: the border is asked for only once the preroll
// has been placed or given up. Each member is emptied when its picture arrives, since it is not
// needed a second time.
void HalcyardGameFrameworkAddons::startPreroll() {
    // The browser shows its preroll too, from the embedded pictures it is given.
    loadPicture(_doPreroll, [this](PicturePtr picture) {
        _doPreroll = {};
        placePreroll(std::move(picture));
        loadPicture(_doPrerollBorder, [this](PicturePtr border) {
            _doPrerollBorder = {};
            placeBorders(std::move(border));
            // placeBorders counts its step without checking, so this call is what notices that the
            // border was the last step outstanding.
            checkReady();
        });
    });
}

// Reduces the three forms of a Picture (a path, a ready bitmap, nothing) to one callback that
// receives a picture or null.
void HalcyardGameFrameworkAddons::loadPicture(const Picture& picture, std::function<void(PicturePtr)> done) {
    if (auto* path = std::get_if<std::string>(&picture)) {
        asyncLoadImage(*path, [done](PicturePtr loaded) {
            // The loader frees its pixels after the callback: keep a copy of our own.
            done(loaded ? std::make_shared<runtime::Picture>(*loaded) : nullptr);
        });
    } else if (auto* bmp = std::get_if<PicturePtr>(&picture)) {
        // Placed at the next frame, as a loaded one is, so that what the caller queues with
        // the depositary manager right after ini is there when the bar is placed.
        PicturePtr given = *bmp;
        delayNative([done, given] { done(given); });
    } else {
        // With nothing given the callback runs at once, inside the caller, unlike the bitmap case,
        // which waits for a native frame.
        done(nullptr);
    }
}

// Each way out counts a step, so a missing, empty or late picture cannot hold back readiness. The
// early returns leave the check to the border's callback, which follows directly in startPreroll.
void HalcyardGameFrameworkAddons::placePreroll(PicturePtr picture) {
    if (!picture || framework::isEmpty(*picture)) {
        countStep();
        return;
    }
    if (_bPrerollCleared) {
        // The game's atlases were in before the picture: showing it now would cover the game.
        traceSystem("Preroll picture arrived after the preroll was cleared; dropped");
        countStep();
        return;
    }
    // Taken as doubles so that the ratios below are not cut by integer division.
    const double pw = picture->width, ph = picture->height;
    if (pw != _pAssetGameResolution.width || ph != _pAssetGameResolution.height)
        traceSystem("Preroll screen has difference resolution by game's resolution");
    ViewRect r = screenFit();
    // Without an area there is nothing to scale into; the picture is skipped, but its step still
    // counts.
    if (r.width > 0 && r.height > 0) {
        double s = _stScale == SCALE_NO_BORDER ? std::min(r.width / pw, r.height / ph)
                                               : std::max(r.width / pw, r.height / ph);
        auto fitted = framework::makePicture(static_cast<int>(r.width), static_cast<int>(r.height));
        // Negative offsets centre the overhang. A picture of 800 x 400 at scale 1.5 is 1200 x 600;
        // in an area of 800 x 600 it is drawn at x -200, losing 200 pixels on either side.
        framework::drawScaled(*fitted, *picture, s, -(pw * s - r.width) / 2, -(ph * s - r.height) / 2);
        // Frees the full-size pixels now that the fitted copy exists. A bitmap given to ini is
        // this same object, so its owner cannot use its pixels afterwards.
        framework::release(*picture);
        _prerollHandle = _host->addNativePicture(fitted, r.x, r.y);
        placeProgressBar();
    }
    countStep();
    // The flag keeps this to one subscription and tells clearPreroll and the destructor whether
    // there is one to remove.
    if (!_listeningProgress) {
        _listeningProgress = true;
        HalcyardGameFrameworkDepositaryManager::instance().addEventListener(
            HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS,
            [this](const runtime::Event& e) {
                // The pointer form of any_cast gives null for other data instead of throwing, so
                // an event without a double is ignored.
                if (auto* p = std::any_cast<double>(&e.data())) showProgress(*p);
            },
            this);
    }
    checkReady();
}

void HalcyardGameFrameworkAddons::placeProgressBar() {
    // Either the library or the symbol in it may be missing. The preroll picture is then shown
    // without a bar, and showProgress finds nothing to move.
    _mcPreloader = _library ? _library->createDisplayObject("AssetFirstPreroll") : nullptr;
    if (!_mcPreloader) {
        traceSystem("The preroll has no progress bar: the library has no AssetFirstPreroll");
        return;
    }
    // Nothing queued yet means nothing will report progress: an empty bar would only mislead.
    _mcPreloader->setVisible(HalcyardGameFrameworkDepositaryManager::instance().amount() != 0);
    const auto stage = _host->stageSize();
    // A linear scale by stage width: 744 pixels give 1, and 382 give 362 / 724 = 0.5. Below 20
    // pixels the value would be negative, which the maximum turns into 0.
    const double s = std::max(0.0, (stage.width - 20) / 724);  // a stage not yet sized shows no bar
    _mcPreloader->setScale(s, s);
    _mcPreloader->setX(10);
    _mcPreloader->setY(stage.height - _mcPreloader->height() - 10);
    // If the bar has no child of this name, _begun stays empty and showProgress returns before
    // animating.
    if (auto fill = _mcPreloader->getChildByName("begun")) _begun = std::make_shared<NativeX>(fill);
    _barHandle = _host->addNativeObject(_mcPreloader);
}

// The clamped value is stored even when there is no bar to move.
void HalcyardGameFrameworkAddons::showProgress(double progress) {
    _prerollProgress = std::clamp(progress, 0.0, 1.0);
    auto fill = _mcPreloader ? _mcPreloader->getChildByName("begun") : nullptr;
    if (!fill || !_begun) return;
    // A newer progress takes over from the one still moving, as the library's tweens overwrite.
    _host->tweens().killTweensOf(_begun.get());
    // The fill slides in from the left and comes to rest at x 4 when progress is 1. With a fill
    // 700 wide, progress 0.25 aims at 4 - 700 * 0.75 = -521.
    _host->tweens().to(_begun, 1)->animate("x", 4 - fill->width() * (1 - _prerollProgress));
}

// Cuts two strips from one border picture and puts them on either side of the game's rectangle:
// left and right if there is room beside it, otherwise above and below. If the rectangle leaves no
// room, no strip is made, but the step still counts.
void HalcyardGameFrameworkAddons::placeBorders(PicturePtr picture) {
    if (picture && !framework::isEmpty(*picture)) {
        ViewRect r = screenFit();
        const double bw = picture->width, bh = picture->height;
        if (r.x > 0 && r.height > 0) {
            // Scaled so that the picture's height matches the game's rectangle; its width may then
            // be more than the strip can show.
            double s = r.height / bh;
            auto first = framework::makePicture(static_cast<int>(r.x), static_cast<int>(r.height));
            auto second = framework::makePicture(static_cast<int>(r.x), static_cast<int>(r.height));
            // This strip shows the left part of the picture and goes to the right of the game, so
            // the picture's left edge touches the game.
            framework::drawScaled(*first, *picture, s, 0, 0);
            // Shifts the picture so that its right edge meets the game from the left. A scaled
            // width of 300 and a strip of 240 give an offset of -60, hiding the 60 pixels farthest
            // from the game.
            framework::drawScaled(*second, *picture, s, -(bw * s - r.x), 0);
            _borderHandles.push_back(_host->addNativePicture(first, r.x + r.width, 0));
            _borderHandles.push_back(_host->addNativePicture(second, 0, 0));
        } else if (r.y > 0 && r.width > 0) {
            // The same cut turned by a quarter: the width is matched, the picture's top goes below
            // the game and its bottom above it. A scaled height of 150 over a strip of 100 shifts
            // the upper strip by -50.
            double s = r.width / bw;
            auto first = framework::makePicture(static_cast<int>(r.width), static_cast<int>(r.y));
            auto second = framework::makePicture(static_cast<int>(r.width), static_cast<int>(r.y));
            framework::drawScaled(*first, *picture, s, 0, 0);
            framework::drawScaled(*second, *picture, s, 0, -(bh * s - r.y));
            _borderHandles.push_back(_host->addNativePicture(first, 0, r.y + r.height));
            _borderHandles.push_back(_host->addNativePicture(second, 0, 0));
        }
        // Freed whether or not strips were cut, because those have pixels of their own.
        framework::release(*picture);
    }
    countStep();
}

// Takes away the preroll picture and its bar, leaving the border strips in _borderHandles where
// they are.
void HalcyardGameFrameworkAddons::clearPreroll() {
    // Set before the early return below, so that a picture still being loaded is dropped by
    // placePreroll when it arrives.
    _bPrerollCleared = true;
    if (_prerollHandle < 0) return;
    // Unsubscribes at once, not with the delayed removal, so no progress event starts a new tween
    // on a bar that is about to go.
    if (_listeningProgress) {
        HalcyardGameFrameworkDepositaryManager::instance().removeEventListenersOf(this);
        _listeningProgress = false;
    }
    int handle = _prerollHandle;
    // The removal waits for a native frame, which ticks without the GPU framework. The handle is
    // copied so that the member is reset only if it still names the same picture.
    delayNative([this, handle] {
        _host->removeNative(handle);
        if (_prerollHandle == handle) _prerollHandle = -1;
        if (_barHandle >= 0) _host->removeNative(_barHandle);
        _barHandle = -1;
        // The tween is stopped before its target is let go, so it does not keep moving a bar that
        // has been removed.
        if (_begun) _host->tweens().killTweensOf(_begun.get());
        _begun.reset();
        _mcPreloader.reset();
    });
}

// --- GPU framework ----------------------------------------------------------------------------

void HalcyardGameFrameworkAddons::setGyrfal(std::shared_ptr<framework::GyrfalHost> gyrfal) {
    // Leaves the previous framework first; otherwise its frames would go on ticking the GPU delays
    // alongside the new one's. Passing null does just this and sets nothing up.
    if (_gyrfal)
        for (auto* s : {&_gyrfal->frame, &_gyrfal->contextCreated, &_gyrfal->contextError, &_gyrfal->stageResized})
            s->removeOwner(this);
    _gyrfal = std::move(gyrfal);
    // Makes the next context creation add the resize listeners to the new framework, since they
    // belong to that object.
    _bFirstContext = true;
    if (!_gyrfal) return;
    _gyrfal->configure(false, false, 8);
    _gyrfal->contextError.add([this] { dispatchEventWith(Events::GYRFAL_CONTEXT3D_ERROR); }, this);
    _gyrfal->contextCreated.add([this] { onContextCreated(); }, this);
    // GPU delays count this framework's frames, so anything queued with delay waits until a
    // framework has been set and is producing frames.
    _gyrfal->frame.add([this] { tickDelays(_gpuDelays); }, this);
}

// Runs for each context, including one created after a loss. Viewport, rendering and event are
// repeated each time, while the resize and activation listeners are added just for the first one.
void HalcyardGameFrameworkAddons::onContextCreated() {
    trackEvent("initialized");
    // The viewport is set before rendering starts, so the first frame is drawn in the right place.
    updateViewPort();
    if (_bFirstContext) {
        _bFirstContext = false;
        if (isAir()) {
            _host->activated.add([this] { onActivated(); }, this);
            _host->deactivated.add([this] { onDeactivated(); }, this);
            // A desktop window can be resized at any moment; rendering stays as it was.
            _gyrfal->stageResized.add([this] { updateViewPort(); }, this);
        } else {
            // Outside the installed program, rendering is halted while the viewport changes and
            // started again afterwards.
            _gyrfal->stageResized.add(
                [this] {
                    _gyrfal->stop();
                    updateViewPort();
                    _gyrfal->start();
                },
                this);
        }
    }
    _gyrfal->start();
    dispatchEventWith(Events::GYRFAL_CONTEXT3D_CREATE);
    countStep();
    checkReady();
}

// Restores the viewport before rendering resumes, as the window may have changed in the meantime,
// and tells the listeners last, when both are in place.
void HalcyardGameFrameworkAddons::onActivated() {
    if (_bActive) return;  // one "gyrfal_active" per activation, whatever the platform repeats
    _bActive = true;
    updateViewPort();
    _gyrfal->start();
    dispatchEventWith(Events::GYRFAL_ACTIVE);
}

void HalcyardGameFrameworkAddons::onDeactivated() {
    // A second deactivation without an activation between would make the listeners keep the
    // already muted volumes as the ones to restore.
    if (!_bActive) return;
    // Cleared before the event goes out, so a repeated signal is already caught by the guard
    // above. Listeners hear of it after rendering has stopped.
    _bActive = false;
    _gyrfal->stop();
    dispatchEventWith(Events::GYRFAL_DIACTIVATE);
}

// Counts one finished start-up step: preroll, border or context. Checking is left to checkReady,
// so that a caller can finish its own work between the two.
void HalcyardGameFrameworkAddons::countStep() { ++_nBorder; }

// Acts when the count stands at exactly 3. The steps may finish in any order, because the callers
// that can complete the count ask here after counting.
void HalcyardGameFrameworkAddons::checkReady() {
    if (_nBorder != 3) return;
    _nBorder = 4;  // readiness happens once; later steps only count on
    // READY goes through the GPU delays and so is sent on a later frame, after the three modules
    // below have been initialised.
    delay([this] { dispatchEventWith(Events::READY); });
    gamecenter().ini();
    ratebox().ini();
    social().ini();
}

// --- loaders ----------------------------------------------------------------------------------

std::optional<std::string> HalcyardGameFrameworkAddons::resolveAddress(const std::string& path) const {
    if (path.rfind("https://", 0) == 0) {
        if (path.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
        return path;
    }
    // Any colon is refused: it covers other schemes ("http://") and drive paths ("C:\\").
    if (path.empty() || path.find(':') != std::string::npos || path[0] == '/' || path[0] == '\\')
        return std::nullopt;
    // No segment may climb out of the assets folder.
    std::size_t start = 0;
    // Compares whole segments, split at either kind of slash: "a/../b" is refused, while "a..b/c"
    // passes because no segment is exactly "..". The <= lets the empty segment after a trailing
    // slash be looked at before the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return std::nullopt;
        start = end + 1;
    }
    // The installed program addresses its assets as "app:/img/a.png"; elsewhere the path
    // "img/a.png" stays relative.
    return isAir() ? "app:/" + path : path;
}

std::optional<std::string> HalcyardGameFrameworkAddons::resolveDownload(
    const std::string& path, const std::optional<framework::DownloadRules>& rules) const {
    // Rules add a further test for web addresses; paths inside the assets folder go straight to
    // the ordinary check. Without rules, resolveAddress alone decides.
    if (rules && framework::isWebAddress(path) && !framework::isSafeLink(path)) return std::nullopt;
    return resolveAddress(path);
}

void HalcyardGameFrameworkAddons::loadAddress(const std::optional<std::string>& address, const std::string& path,
                                              const std::string& refused, const std::string& failed,
                                              framework::FrameworkHost::BytesCallback done, std::size_t maxBytes) {
    // A refusal is answered through delayNative, so the callback does not run inside the caller's
    // own call. As with a failed load, it receives null.
    if (!address) {
        traceSystem(refused, runtime::WebAddress::printable(path));
        delayNative([done] { done(nullptr); });
        return;
    }
    std::string where = *address;
    // Logs a failure before passing it on, so each kind of loader has its own message without
    // testing for null twice.
    auto report = [done, where, failed](framework::FrameworkHost::Bytes bytes) {
        if (!bytes) traceSystem(failed, where);
        done(std::move(bytes));
    };
    // Zero stands for no limit, which is what loaders without download rules pass.
    if (maxBytes) _host->loadCapped(where, maxBytes, std::move(report));
    else _host->loadBytes(where, std::move(report));
}

// The common route of the byte and picture loaders. The bytes stay behind a shared pointer, so a
// picture can go on to decoding without a copy.
void HalcyardGameFrameworkAddons::loadSharedBytes(const std::string& path, framework::FrameworkHost::BytesCallback done,
                                                  const std::optional<framework::DownloadRules>& rules) {
    traceSystem("asyncLoadBytes", runtime::WebAddress::printable(path));
    loadAddress(resolveDownload(path, rules), path,
                "Error, asyncLoadBytes. Address refused (only https and paths inside the assets folder)",
                "Error, asyncLoadBytes. File is not existe", std::move(done), rules ? rules->maxBytes : 0);
}

void HalcyardGameFrameworkAddons::asyncLoadBytes(const std::string& path,
                                                 std::function<void(std::optional<std::string>)> callback) {
    loadSharedBytes(path, [callback](framework::FrameworkHost::Bytes bytes) {
        // Gives the caller a string of its own. A file that loaded but is empty arrives as an
        // empty string, while nullopt means refused or failed.
        callback(bytes ? std::optional<std::string>(*bytes) : std::nullopt);
    });
}

void HalcyardGameFrameworkAddons::asyncLoadImage(const std::string& path,
                                                 std::function<void(PicturePtr)> callback,
                                                 std::optional<framework::DownloadRules> rules) {
    loadImage(path, std::move(callback), std::move(rules), true);
}

// Outside the web build the picture delivered has its width and height set but no pixels were
// decoded for it, so it is good for layout and not for drawing.
void HalcyardGameFrameworkAddons::asyncLoadImageSize(const std::string& path, std::function<void(PicturePtr)> callback) {
    loadImage(path, std::move(callback), std::nullopt, false);
}

void HalcyardGameFrameworkAddons::loadImage(const std::string& path, std::function<void(PicturePtr)> callback,
                                            std::optional<framework::DownloadRules> rules, bool pixels) {
    traceSystem("asyncLoadImage", runtime::WebAddress::printable(path));
    // The host is held weakly: a load still on its way must not keep it past the runtime.
    std::weak_ptr<framework::FrameworkHost> weakHost = _host;
    loadSharedBytes(path, [weakHost, callback, path, rules, pixels](framework::FrameworkHost::Bytes bytes) {
        auto host = weakHost.lock();
        if (bytes && !host) bytes.reset();  // the program is ending: nobody decodes any more
        if (!bytes) {
            traceSystem("Error asyncLoadImage. loaded bytes is null");
            callback(nullptr);
            return;
        }
        // A downloaded picture's size is read from its header, so an oversized one is never
        // decoded at all.
        int width = 0, height = 0;
        // A maxWidth of zero or less turns both limits off. One side over its limit is enough:
        // with 1024 x 1024 allowed, 2000 x 10 is refused. If the header gives no size, the picture
        // goes on and the decoder decides.
        if (rules && rules->maxWidth > 0 && runtime::Picture::size(*bytes, width, height) &&
            (width > rules->maxWidth || height > rules->maxHeight)) {
            traceSystem("Error asyncLoadImage. Not a picture", runtime::WebAddress::printable(path),
                        "larger than " + std::to_string(rules->maxWidth) + " x " + std::to_string(rules->maxHeight));
            callback(nullptr);
            return;
        }
        // The shared ending of both routes, size only and full decode, so errors, hand-over and
        // release are the same for either.
        auto deliver = [callback, path](PicturePtr decoded, const std::string& error) {
            if (!decoded) {
                traceSystem("Error asyncLoadImage. Not a picture", runtime::WebAddress::printable(path), error);
                callback(nullptr);
                return;
            }
            auto picture = decoded;
            traceSystem("asyncLoadImage", path);
            try {
                // The pixels are valid only while this call runs, since they are released below. A
                // callback that wants to keep them has to make a copy, as loadPicture does.
                callback(picture);
            } catch (const std::bad_alloc&) {
                throw;  // not a failed hand-over: the application stops with it
            } catch (const std::exception& e) {
                // The caller hears of its failed hand-over as of a missing picture.
                traceSystem("Error asyncLoadImage. ", e.what(), path);
                // A callback that threw is called a second time, now with null, so it must cope
                // with both calls. Should it throw again, that is logged and goes no further.
                try {
                    callback(nullptr);
                } catch (const std::exception& again) {
                    traceSystem("Error asyncLoadImage. ", again.what(), path);
                }
            }
            framework::release(*picture);
        };
#ifndef VARDEMONT_WEB
        if (!pixels) {
            // The whole file is checked as a decode would find it broken, and its size is kept.
            std::string error;
            PicturePtr sized;
            // A failed check leaves sized null and fills error, which deliver reports in the same
            // way as a failed decode.
            if (runtime::Picture::check(*bytes, width, height, error)) {
                sized = std::make_shared<runtime::Picture>();
                sized->width = width;
                sized->height = height;
            }
            bytes.reset();
            deliver(std::move(sized), error);
            return;
        }
#else
        (void)pixels;  // a browser's GPU always draws from pixels
#endif
        // Pictures only: PNG is decoded, anything else (code above all) is refused.
        // The host decodes away from the game thread; its answer comes at a later step.
        host->decodePicture(std::move(bytes), std::move(deliver));
    }, rules);
}

void HalcyardGameFrameworkAddons::asyncLoadAtf(const std::string& path,
                                               std::function<void(std::optional<std::string>)> callback) {
    auto address = resolveAddress(path);
    // Where resolveAddress leaves paths relative, the installation prefix is added here. Web
    // addresses are left as they are, so that the next test turns them away.
    if (address && address->rfind("https://", 0) != 0 && address->rfind("app:/", 0) != 0)
        address = "app:/" + *address;
    // Compressed textures come from the installation only.
    if (address && address->rfind("app:/", 0) != 0) address.reset();
    loadAddress(address, path, "Error, asyncLoadAtf. File is not existe", "Error, asyncLoadAtf. File is not existe",
                [callback](framework::FrameworkHost::Bytes bytes) {
                    callback(bytes ? std::optional<std::string>(*bytes) : std::nullopt);
                });
}

void HalcyardGameFrameworkAddons::asynLoadXML(const std::string& path, std::function<void(XmlPtr)> callback,
                                             std::optional<framework::DownloadRules> rules) {
    auto address = resolveDownload(path, rules);
    // A refused address has no resolved form, so the log then shows the path as it was asked for.
    const std::string where = runtime::WebAddress::printable(address.value_or(path));
    traceSystem("asynLoadXML", where);
    const bool checked = rules.has_value();
    loadAddress(address, path, "asynLoadXML error loading", "asynLoadXML error loading",
                [callback, where, checked](framework::FrameworkHost::Bytes text) {
                    if (!text) {
                        callback(nullptr);
                        return;
                    }
                    traceSystem("asynLoadXML loaded", where);
                    // Applies only to callers that gave download rules; other documents may
                    // declare a DOCTYPE.
                    if (checked && framework::declaresDoctype(*text)) {
                        traceSystem("asynLoadXML refused: the document declares a DOCTYPE", where);
                        callback(nullptr);
                        return;
                    }
                    auto doc = std::make_shared<pugi::xml_document>();
                    // load_buffer parses a copy of its own, which is why the text can be let go on
                    // the next line while the document stays usable.
                    auto result = doc->load_buffer(text->data(), text->size());
                    text.reset();
                    // A document without a root element counts as a failure too, so a callback
                    // that receives a document can rely on document_element().
                    if (!result || !doc->document_element()) {
                        traceSystem("asynLoadXML error parsing", where, result.description());
                        callback(nullptr);
                        return;
                    }
                    callback(doc);
                }, rules ? rules->maxBytes : 0);
}

// Tries the paths in order until one gives a document; the callback receives null only when the
// list has run out. The caller's own list is used up on the way: tried paths are erased, and after
// a success it holds those not yet tried.
void HalcyardGameFrameworkAddons::asynLoadXMLByPathes(std::shared_ptr<std::vector<std::string>> paths,
                                                      std::function<void(XmlPtr)> callback) {
    if (!paths || paths->empty()) {
        delayNative([callback] { callback(nullptr); });
        return;
    }
    // Copied before the erase, which would invalidate a reference to the front element.
    std::string first = paths->front();
    paths->erase(paths->begin());
    asynLoadXML(first, [this, paths, callback](XmlPtr xml) {
        if (xml) callback(xml);
        else asynLoadXMLByPathes(paths, callback);
    });
}

void HalcyardGameFrameworkAddons::getUrl(const std::string& url) {
    if (!_host->openUrl(url)) traceSystem("Error getUrl!");
}

// --- store, analytics ---------------------------------------------------------------------------

void HalcyardGameFrameworkAddons::setLocalStore(const std::string& name, runtime::Value value) {
    // The store is opened by ini. An earlier write is logged and lost, not kept for later.
    if (!_store) {
        traceSystem("Error: setLocalStore before ini", name);
        return;
    }
    _store->data().set(name, std::move(value));
    if (!_store->flush()) traceSystem("Error: the framework store was not written; kept in memory", name);
}

// Gives null before ini, for an unknown name and for a stored null alike. This method writes
// nothing, so a change made through the pointer is not flushed here.
runtime::Value* HalcyardGameFrameworkAddons::getLocalStore(const std::string& name) {
    if (!_store) return nullptr;
    runtime::Value* v = _store->data().find(name);
    return v && !v->isNull() ? v : nullptr;
}

void HalcyardGameFrameworkAddons::trackEvent(const std::string& action) {
    if (!_tracker) return;
    // Events are grouped under id, system and version joined by underscores, with the id spelled
    // as in the descriptor and not lower-cased.
    _tracker->trackEvent(getAppProperty("id") + "_" + _stOs + "_" + getAppProperty("versionNumber"), action);
}

// --- delays ----------------------------------------------------------------------------------

void HalcyardGameFrameworkAddons::delay(std::function<void()> fn, double frames) {
    // Waits in frames of the GPU framework. Use delayNative for work that has to happen without
    // one.
    _gpuDelays.push_back({frames, std::move(fn)});
}

// Waits in the host's native frames, which are ticked from construction on. The loaders use it to
// answer refused requests.
void HalcyardGameFrameworkAddons::delayNative(std::function<void()> fn, double frames) {
    _nativeDelays.push_back({frames, std::move(fn)});
}

// Works in three stages: count down, put the unfinished ones back, then run those that are due.
// Callbacks run last, so they can queue new delays without disturbing a loop over the list.
void HalcyardGameFrameworkAddons::tickDelays(std::list<Delay>& delays) {
    // Delays asked for during this tick start counting on the next frame.
    std::list<Delay> current;
    current.swap(delays);
    std::vector<std::function<void()>> due;
    for (auto it = current.begin(); it != current.end();) {
        // The count falls by one each frame and the callback runs once it reaches zero or less. A
        // delay of 0 or 1 therefore runs at the next tick, and 2.5 at the third.
        it->remaining -= 1;
        if (it->remaining <= 0) {
            due.push_back(std::move(it->fn));
            it = current.erase(it);
        } else {
            ++it;
        }
    }
    // Done before any callback runs, so the older delays stand ahead of those the callbacks add,
    // and equal waits end in the order they were asked for.
    delays.splice(delays.begin(), current);
    for (auto& fn : due) fn();
}

// --- background tint -------------------------------------------------------------------------

namespace {

// Picks one 8-bit part of a colour by its shift, 16 for red, 8 for green, 0 for blue: 0x336699
// with shift 8 gives 0x66. Higher bits such as alpha are masked off.
int channel(unsigned rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

// `from` moved the fraction `t` of the way to `to`, each channel on its own.
unsigned mixColor(unsigned from, unsigned to, double t) {
    unsigned out = 0;
    for (int shift : {16, 8, 0}) {
        // Halfway from 0x000000 to 0xFF8000, red is 127.5 and rounds to 128, green is 64, and the
        // result is 0x804000. The clamp keeps a fraction outside 0 to 1 from spilling into the
        // neighbouring channel.
        double c = channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t;
        out |= static_cast<unsigned>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

// The mean of 5 x 5 points, each in the middle of its cell of an even grid over the picture.
unsigned averageColor(const runtime::Picture& p) {
    constexpr int kGrid = 5;
    long sum[3] = {0, 0, 0};
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // For a picture 100 wide the columns are 10, 30, 50, 70 and 90. The integer division
            // stays below the width even for a single pixel, but the picture must not be empty.
            const auto argb = framework::getPixel32(p, (2 * i + 1) * p.width / (2 * kGrid), (2 * j + 1) * p.height / (2 * kGrid));
            sum[0] += channel(argb, 16), sum[1] += channel(argb, 8), sum[2] += channel(argb, 0);
        }
    unsigned out = 0;
    for (int k = 0; k < 3; ++k) {
        // Adding 12, half of 25 rounded down, before dividing rounds to the nearest: a sum of 37
        // gives 1 and one of 38 gives 2.
        const long mean = (sum[k] + kGrid * kGrid / 2) / (kGrid * kGrid);
        out |= static_cast<unsigned>(mean) << (16 - 8 * k);
    }
    return out;
}

}  // namespace

void HalcyardGameFrameworkAddons::ambilight() {
    if (!_gyrfal) return;
    const ViewRect v = _gyrfal->viewPort();
    if (v.x == 0 && v.y == 0) return;  // no bars to tint
    PicturePtr picture = _gyrfal->drawStage();
    if (!picture || framework::isEmpty(*picture)) return;
    ColorFade fade;
    // Starts from the colour the native stage has now, so interrupting an earlier fade causes no
    // jump.
    fade.from = _host->nativeStageColor();
    fade.to = averageColor(*picture);
    fade.frames = 30;
    fade.apply = [this](unsigned rgb) { _host->setNativeStageColor(rgb); };
    fadeColor(std::move(fade));
}

void HalcyardGameFrameworkAddons::changeStageColor(unsigned from, unsigned to, int frames,
                                                   std::function<void()> onComplete) {
    // The native stage takes the starting colour at once, while the fade below is applied to the
    // GPU framework's stage. The mask drops the alpha bits.
    _host->setNativeStageColor(from & 0xFFFFFFu);
    ColorFade fade;
    fade.from = from;
    fade.to = to;
    fade.frames = frames;
    fade.apply = [this](unsigned rgb) {
        // Tested at each step, because the framework may be taken away while the fade is running.
        if (_gyrfal) _gyrfal->setStageColor(rgb);
    };
    fade.onComplete = std::move(onComplete);
    fadeColor(std::move(fade));
}

// There is one fade at a time, shared by ambilight and changeStageColor. Starting another replaces
// the one in progress, whose onComplete is then not called.
void HalcyardGameFrameworkAddons::fadeColor(ColorFade fade) {
    // At least one step avoids a division by zero; with 0 frames asked for, the first step goes
    // straight to the target.
    fade.frames = std::max(fade.frames, 1);
    fade.done = 0;
    _colorFade = std::move(fade);
    // The step already queued for an older fade cannot be withdrawn. It carries the older number,
    // so stepColorFade recognises it and drops it.
    const unsigned run = ++_colorFadeRun;
    delay([this, run] { stepColorFade(run); });
}

void HalcyardGameFrameworkAddons::stepColorFade(unsigned run) {
    if (run != _colorFadeRun || !_colorFade) return;  // cancelled by a newer fade
    ColorFade& f = *_colorFade;
    ++f.done;
    // With 4 frames the fractions are 0.25, 0.5 and 0.75, and the last step takes the target
    // itself, so the end colour does not depend on rounding.
    f.apply(f.done >= f.frames ? (f.to & 0xFFFFFFu) : mixColor(f.from, f.to, static_cast<double>(f.done) / f.frames));
    if (f.done < f.frames) {
        delay([this, run] { stepColorFade(run); });
        return;
    }
    // The callback is moved out and the fade cleared before it is called. It may then start a new
    // fade, which a later reset would have wiped out.
    auto done = std::move(f.onComplete);
    _colorFade.reset();
    if (done) done();
}

// --- the rest ----------------------------------------------------------------------------------

const std::string& HalcyardGameFrameworkAddons::language() const {
    return HalcyardGameFrameworkAddonsLocalisation::language();
}

void HalcyardGameFrameworkAddons::setLanguage(const std::string& language) {
    HalcyardGameFrameworkAddonsLocalisation::setLanguage(language);
}

void HalcyardGameFrameworkAddons::traceMemory() const {
    auto m = _host->memory();
    traceSystem(kDashes);
    traceSystem("freeMemory", std::floor(m.freeBytes / 1024));
    traceSystem("totalMemory", std::floor(m.totalBytes / 1024));
    // The free share of the total, in whole per cent: 50 of 200 gives 25. A host that reports no
    // total gives 0 instead of dividing by zero.
    traceSystem("%", m.totalBytes > 0 ? std::round(100 * m.freeBytes / m.totalBytes) : 0.0);
    traceSystem(kDashes);
}

// In the installed program ini ties this to the window being shown and natificate to its being
// hidden.
void HalcyardGameFrameworkAddons::update() { HalcyardMoreGamesModule::instance().update(); }
void HalcyardGameFrameworkAddons::natificate() { HalcyardMoreGamesModule::instance().natificate(); }

std::shared_ptr<HalcyardMoreGamesSprite> HalcyardGameFrameworkAddons::getMoreGamesForm(bool landscape) const {
    return HalcyardMoreGamesSprite::create(landscape);
}

std::string HalcyardGameFrameworkAddons::getTimeFormat(double seconds, int detail) {
    // Fractions are cut off, not rounded, and negative values or NaN count as 0, so a countdown
    // that has run past its end shows zero.
    long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    // Minutes and seconds are remainders within the next larger unit: 3725 seconds with detail 2
    // gives "1:02:05". A lower detail leaves the larger units out.
    long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    char buf[48];
    if (detail >= 2) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", h, m, s);
    else if (detail == 1) std::snprintf(buf, sizeof buf, "%ld:%02ld", m, s);
    else std::snprintf(buf, sizeof buf, "%ld", s);
    return buf;
}

// This and the accessors below hand out the modules' own singletons; the facade keeps no pointers
// to them and so has none to clear when it goes.
HalcyardGameCenterModule& HalcyardGameFrameworkAddons::gamecenter() const { return HalcyardGameCenterModule::instance(); }
HalcyardInterstitialModule& HalcyardGameFrameworkAddons::interstitial() const {
    return HalcyardInterstitialModule::instance();
}
HalcyardRateBoxModule& HalcyardGameFrameworkAddons::ratebox() const { return HalcyardRateBoxModule::instance(); }
HalcyardAdMobModule& HalcyardGameFrameworkAddons::admob() const { return HalcyardAdMobModule::instance(); }
HalcyardIAdsModule& HalcyardGameFrameworkAddons::iadsqerrin() const { return HalcyardIAdsModule::instance(); }
HalcyardQerrinIAdsModule& HalcyardGameFrameworkAddons::iads() const { return HalcyardQerrinIAdsModule::instance(); }
HalcyardNotificationModule& HalcyardGameFrameworkAddons::notifications() const {
    return HalcyardNotificationModule::instance();
}
HalcyardSocialModule& HalcyardGameFrameworkAddons::social() const { return HalcyardSocialModule::instance(); }
HalcyardDevicesModule& HalcyardGameFrameworkAddons::devices() const { return HalcyardDevicesModule::instance(); }
HalcyardTraceModule& HalcyardGameFrameworkAddons::trace_module() const { return HalcyardTraceModule::instance(); }
