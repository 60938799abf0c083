// The interstitial: promotion settings, the countdown of requests, the picture and ad-network
// showings and their closing.
#include "framework/extensions/HalcyardInterstitialModule.h"

#include <cstdlib>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/extensions/DownloadRules.h"
#include "runtime/web/WebAddress.h"
#include "framework/extensions/HalcyardAdMobModule.h"
#include "framework/extensions/HalcyardIAdsModule.h"
#include "gyrfal/Button.h"
#include "gyrfal/Gyrfal.h"
#include "settings/EditionSettings.h"

using Events = HalcyardGameFrameworkAddonsEvents;

// Loads promotion settings, counts down requests and shows either a picture or an ad-network
// banner in a layer of its own above the stage. ini() leads through loadSettings() and
// onSettings() to becomeReady() or an error event, and show() displays nothing before that. A
// showing runs from showAd() to closeAd() and finishClosing(), with _bShowed and _bClosing keeping
// two from overlapping. A request that shows nothing gets the closed event at once, so callers can
// wait for that event either way. Delayed callbacks check _alive before touching the module.
struct HalcyardInterstitialModule::PrivateClass {};

namespace {
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

// A decimal number and nothing else (white space around it aside); NaN otherwise.
double strictNumber(const std::string& text) {
    const std::string t = framework::trimmed(text);
    if (t.empty()) return std::nan("");
    // strtod alone would also take "0x10", "inf" and "nan", so other characters are refused first.
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return std::nan("");
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The end check catches what the filter lets through, such as "1-2", where reading stops at
    // the second sign. "1e999" overflows to infinity and is refused as well.
    return end && *end == '\0' && std::isfinite(v) ? v : std::nan("");
}

std::string childText(const pugi::xml_node& node, const char* name) { return node.child(name).text().get(); }

// The stage's tween clock counts frames of the runtime, which run with the display frames.
tween::TweenEngine& tweens() { return facade().host().tweens(); }
}  // namespace

std::unique_ptr<HalcyardInterstitialModule> HalcyardInterstitialModule::create() { return std::make_unique<HalcyardInterstitialModule>(PrivateClass{}); }

HalcyardInterstitialModule::HalcyardInterstitialModule(const PrivateClass&) {}

HalcyardInterstitialModule::~HalcyardInterstitialModule() {
    // The listeners and the button's tween call back into this object, so they are withdrawn
    // before it goes. The exists() checks keep instance() from being asked for a facade or ad
    // module that is not there during teardown.
    if (HalcyardGameFrameworkAddons::exists()) {
        if (framework::ModuleInstance<HalcyardAdMobModule>::exists()) HalcyardAdMobModule::instance().removeEventListenersOf(this);
        if (_btnAds) tweens().killTweensOf(_btnAds.get());
    }
    if (auto* g = gyrfal::Gyrfal::current()) g->stage()->removeEventListenersOf(this);
    // The overlay lies in the layer: it goes first.
    _sprBusySprite.dispose();
    if (_layer) _layer->removeFromParent();
}

// --- settings ------------------------------------------------------------------------------------

void HalcyardInterstitialModule::ini() {
    if (!facade().isAir()) {
        dispatchEventWith(Events::INTERSTITIAL_ERROR);
        return;
    }
    loadSettings();
}

void HalcyardInterstitialModule::loadSettings() {
    // An app named "demo" reads /ads/mobile/demo/promo.xml under the asset host.
    const std::string address = EditionSettings::instance().assetHost() + "/ads/mobile/" +
                                facade().app_name().value_or("") + "/promo.xml";
    traceSystem("HalcyardInterstitial::load settings", runtime::WebAddress::printable(address));
    std::weak_ptr<bool> alive = _alive;
    if (framework::isPlaceholderHost(address)) {
        traceSystem("HalcyardInterstitial::the edition's asset host is a placeholder; no promotion is loaded");
        facade().delayNative([this, alive] {
            if (!alive.expired()) onSettings(nullptr);
        });
        return;
    }
    facade().asynLoadXML(address, [this, alive](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!alive.expired()) onSettings(xml);
    }, framework::DownloadRules::promo());
}

HalcyardInterstitialModule::Promotion HalcyardInterstitialModule::readPromotion(const pugi::xml_document* xml,
                                                                               const std::string& version,
                                                                               const std::string& os, bool lite) {
    Promotion p;
    if (!xml) return p;
    for (auto item : xml->document_element().children("item")) {
        bool matches = false;
        // Versions are compared as plain text, so "1.0" does not match "1.0.0". An item may list
        // several, and the first item with a match is used; later ones are not looked at.
        for (auto v : item.children("version")) matches = matches || version == v.text().get();
        if (!matches) continue;
        auto edition = item.child(lite ? "lite" : "full");
        const bool device = os == HalcyardGameFrameworkAddons::ANDROID || os == HalcyardGameFrameworkAddons::IOS;
        // A missing edition or group needs no check: pugixml answers with empty nodes, whose text
        // is empty.
        auto group = edition.child(device ? os.c_str() : "web");
        // Links come from outside: a tap may open only a safe https page, and the picture is a
        // safe https address or a path inside the installation.
        p.url = framework::safeLinkOrEmpty(childText(group, "url"));
        const std::string image = childText(group, "image");
        p.imagePath = framework::isWebAddress(image) ? framework::safeLinkOrEmpty(image) : image;
        if (device) {
            // Whatever "iAds" holds, a phone or tablet shows the ad network's banner.
            p.adNetwork = true;
            p.keyBanner = childText(group, "keyBanner");
            p.keyFullScreen = childText(group, "keyFullScreen");
        }
        const std::string repeat = childText(item, "repeat");
        // A missing or blank period means 10. Text that is no number gives NaN, which later keeps
        // the countdown from ever reaching zero, so only hard requests can show.
        p.repeat = framework::trimmed(repeat).empty() ? 10 : strictNumber(repeat);
        break;
    }
    return p;
}

void HalcyardInterstitialModule::onSettings(const std::shared_ptr<pugi::xml_document>& xml) {
    _xmlIntersial = xml;
    const std::string version = facade().app_version().value_or("");
    if (xml) {
        Promotion p = readPromotion(xml.get(), version, facade().os(),
                                    facade().game_type() == HalcyardGameFrameworkAddons::GAME_LITE);
        if (p.matched()) {
            _stUrl = std::move(p.url);
            _stImagePath = std::move(p.imagePath);
            if (p.adNetwork) {
                _iAds = true;
                _keyBanner = std::move(p.keyBanner);
                _keyFullScreen = std::move(p.keyFullScreen);
            }
            _bRepeat = *p.repeat;
        }
    }
    // Half the period, halves rounded up; no number without a period.
    _bCurrent = std::isnan(_bRepeat) ? std::nan("") : std::floor(_bRepeat / 2 + 0.5);
    // The ad network wins over a picture and needs no download here, so it is ready at once. The
    // picture path becomes ready only when its image has arrived.
    if (_iAds) becomeReady();
    else if (!_stImagePath.empty()) loadAds();
    else {
        if (!xml) traceSystem("HalcyardInterstitial::no promotion settings; nothing will be shown");
        else traceSystem("HalcyardInterstitial::no promotion for version", version);
        dispatchEventWith(Events::INTERSTITIAL_ERROR);
    }
}

void HalcyardInterstitialModule::loadAds() {
    std::weak_ptr<bool> alive = _alive;
    facade().asyncLoadImage(_stImagePath, [this, alive](framework::PicturePtr picture) {
        if (alive.expired()) return;
        if (!picture) {
            dispatchEventWith(Events::INTERSTITIAL_ERROR);
            return;
        }
        // The loader frees its pixels after this call.
        _bmpAds = std::make_shared<runtime::Picture>(*picture);
        becomeReady();
    }, framework::DownloadRules::picture());
}

void HalcyardInterstitialModule::becomeReady() {
    _bReady = true;
    traceSystem("HalcyardInterstitial::READY");
    dispatchEventWith(Events::INTERSTITIAL_READY);
}

// --- requests ------------------------------------------------------------------------------------

void HalcyardInterstitialModule::show(bool hard) {
    // The countdown also falls while nothing can be shown. If it passes zero before the picture is
    // loaded, the first request after readiness shows.
    const double d = _bCurrent - 1;
    _bCurrent = hard ? 0 : d;
    traceSystem("HalcyardInterstitial::countdown", _bCurrent);
    if (_bReady && !_bShowed && !_bClosing && _bCurrent <= 0) {
        // Set before showAd(), which may close again at once and dispatch the closed event; a
        // listener that calls show() from there already counts against the new period.
        _bCurrent = _bRepeat;
        showAd();
    } else {
        dispatchEventWith(Events::INTERSTITIAL_VIEW_CLOSED);
    }
    // A hard request counts as one ordinary step and does not restart the period: at 5 it shows,
    // and the countdown goes on from 4, not from the full period.
    if (hard) _bCurrent = d;
}

void HalcyardInterstitialModule::showAd() {
    auto* g = gyrfal::Gyrfal::current();
    facade().trackEvent("interstitial_show");
    // Set before anything is built, because showPicture() and showNetworkAd() may call closeAd()
    // on failure, which does nothing while this flag is false.
    _bShowed = true;
    _layer = gyrfal::Sprite::create();
    if (g) {
        g->stage()->addChild(_layer);
        // Whatever the caller lays on the stage after this request (the victory or fail popup)
        // goes under the showing: it is raised before each frame is drawn.
        g->stage()->removeEventListenersOf(this);
        g->stage()->addEventListener(gyrfal::events::EnterFrame, [this](runtime::Event&) { keepOnTop(); }, this);
    }
    _sprBusySprite.ini(_layer);
    if (_iAds) showNetworkAd();
    else showPicture();
}

void HalcyardInterstitialModule::keepOnTop() {
    auto* g = gyrfal::Gyrfal::current();
    // The layer may be off the stage, and only a child of the stage can be given an index there.
    if (!g || !_layer || _layer->parent() != g->stage().get()) return;
    auto stage = g->stage();
    if (stage->getChildIndex(_layer.get()) != stage->numChildren() - 1) stage->setChildIndex(_layer, stage->numChildren() - 1);
}

void HalcyardInterstitialModule::showPicture() {
    // The texture is made anew for each showing and disposed when it closes; _bmpAds stays as its
    // source for the next one.
    _txtAds = _bmpAds ? framework::makeTexture(*_bmpAds, 1) : nullptr;
    _btnAds = _txtAds ? gyrfal::Button::create(_txtAds) : nullptr;
    if (!_btnAds) {
        traceSystem("HalcyardInterstitial::Error the promotion picture makes no texture");
        closeAd();
        return;
    }
    _btnAds->setScaleWhenDown(1);
    // The pivot in the middle makes the picture grow and shrink around its centre. It is kept to
    // whole pixels: a width of 301 gives 150. The size is read before the scale drops to 0.
    _btnAds->setPivotX(std::floor(_btnAds->width() / 2));
    _btnAds->setPivotY(std::floor(_btnAds->height() / 2));
    _btnAds->setPosition(512, 384);
    _btnAds->setScaleX(0);
    _btnAds->setScaleY(0);
    _btnAds->addEventListener(gyrfal::events::Triggered, [this](runtime::Event&) { handlerGoTo(); }, this);
    _layer->addChild(_btnAds);
    std::weak_ptr<bool> alive = _alive;
    std::weak_ptr<gyrfal::Button> button = _btnAds;
    // The close button comes only when the picture has grown to full size. If the showing closed
    // meanwhile, or another button has taken its place, the check drops the callback.
    tweens().to(_btnAds, 20, tween::Tween::Clock::Frames)->animate("scale", 1).setEase("easeOutBack").onComplete([this, alive, button] {
        if (alive.expired() || !_bShowed || button.lock() != _btnAds) return;
        traceSystem("CLOSE BTN");
        addCloseButton();
    });
}

void HalcyardInterstitialModule::showNetworkAd() {
    auto& admob = HalcyardAdMobModule::instance();
    // Listeners left from an earlier showing would add up and answer each notice twice.
    admob.removeEventListenersOf(this);
    admob.addEventListener(Events::IADS_FAILED, [this](runtime::Event& e) {
        // any_cast on a pointer yields null instead of throwing when the event carries no
        // unsigned, and the handler then gets 0.
        const unsigned* banner = std::any_cast<unsigned>(&e.data());
        handlerAdsFailed(banner ? *banner : 0);
    }, this);
    admob.addEventListener(Events::IADS_LOADED, [this](runtime::Event& e) {
        const unsigned* banner = std::any_cast<unsigned>(&e.data());
        handlerAdsLoaded(banner ? *banner : 0);
    }, this);
    // Until iniBannerAd() has returned and the new number is stored, only a notice with 0 or
    // without a number matches, so one for the previous banner is ignored.
    _adBanner = 0;
    if (!admob.iniBannerAd(_keyBanner, 5, "IAB_MRECT")) {
        closeAd();
        return;
    }
    _adBanner = admob.banner();
    // A network that never answers would leave the overlay over the popup for good, with no
    // close button: after the time a native view may take, the showing counts as failed.
    std::weak_ptr<bool> alive = _alive;
    const unsigned banner = _adBanner;
    facade().host().setTimeout([this, alive, banner] {
        // The timer is not cancelled, so it checks for itself: an ad that loaded has its close
        // button by now, and a later showing with another banner number is left alone.
        if (alive.expired() || !_bShowed || !_iAds || banner != _adBanner || _btnClose) return;
        traceSystem("HalcyardInterstitial::the ad network did not answer; the showing closes");
        closeAd();
    }, framework::kAnswerTimeoutMs);
}

void HalcyardInterstitialModule::handlerAdsLoaded(unsigned banner) {
    // An answer of an earlier showing (or none on screen) changes nothing.
    if (!_bShowed || !_iAds || banner != _adBanner) return;
    // A network may report several loads for one banner; just the first adds the button.
    if (!_btnClose) addCloseButton();
}

void HalcyardInterstitialModule::handlerAdsFailed(unsigned banner) {
    // A failure closes the showing even when an earlier load has already given it a close button.
    if (!_bShowed || !_iAds || banner != _adBanner) return;
    closeAd();
}

void HalcyardInterstitialModule::addCloseButton() {
    auto depositary = facade().depositary();
    // Without a depositary the list is empty and takes the same way out as a missing skin.
    auto skins = depositary ? depositary->getTexturesByDisplayObject("AssetCloseButton")
                            : std::vector<framework::TexturePtr>{};
    if (skins.empty() || !_layer) {
        // A showing nobody could close would hold the game: it closes at once instead.
        traceSystem("HalcyardInterstitial::Error the library has no AssetCloseButton");
        closeAd();
        return;
    }
    // The first texture is the normal state and the second, if there is one, the pressed state.
    _btnClose = gyrfal::Button::create(skins.front(), "", skins.size() > 1 ? skins[1] : nullptr);
    // Five units in from the top right corner: with right at 1024 and a width of 40, x is 979.
    _btnClose->setPosition(static_cast<float>(facade().right() - _btnClose->width() - 5),
                           static_cast<float>(facade().top() + 5));
    _btnClose->addEventListener(gyrfal::events::Triggered, [this](runtime::Event&) { closeAd(); }, this);
    _layer->addChild(_btnClose);
}

void HalcyardInterstitialModule::handlerGoTo() {
    facade().trackEvent("interstitial_click");
    // With an empty link the tap is only tracked. Either way the showing stays open until the
    // close button is used.
    if (!_stUrl.empty()) facade().getUrl(_stUrl);
}

void HalcyardInterstitialModule::hide() {
    if (_bShowed) closeAd();
    facade().iadsqerrin().destroyBannerAd();
}

// --- closing ---------------------------------------------------------------------------------------

void HalcyardInterstitialModule::closeAd() {
    if (!_bShowed) return;  // one closing, one "iterstitial_close", per showing
    _bShowed = false;
    // While the picture shrinks, the layer and button are still in use. This flag makes show()
    // refuse a new showing until finishClosing() clears it.
    _bClosing = true;
    HalcyardAdMobModule::instance().hideBanner();
    if (_btnClose) {
        // Taken out of the member first, so _btnClose is already empty while the button and its
        // textures are disposed.
        auto close = std::move(_btnClose);
        _btnClose.reset();
        for (const auto& t : {close->upState(), close->downState()})
            if (t) t->dispose();
        close->removeFromParent();
        close->dispose();
    }
    // A network showing has no picture button, so it finishes within this call, and the closed
    // event can go out before show() returns.
    if (!_btnAds) {
        finishClosing();
        return;
    }
    auto button = _btnAds;
    // No further tap may open the link while the picture shrinks.
    button->setTouchable(false);
    // The opening tween may still be running. It would work against the shrinking scale, and its
    // completion is what adds the close button.
    tweens().killTweensOf(button.get());
    std::weak_ptr<bool> alive = _alive;
    // The closure holds the button itself, so it lives until the tween ends even if the member
    // changes.
    tweens().to(button, 10, tween::Tween::Clock::Frames)->animate("scale", 0).setEase("easeOutSine").onComplete([this, alive, button] {
        if (alive.expired()) return;
        button->removeFromParent();
        button->dispose();
        // The members are cleared only if they still belong to this button. The texture is
        // disposed after the button that draws it.
        if (_btnAds == button) {
            _btnAds.reset();
            if (_txtAds) _txtAds->dispose();
            _txtAds.reset();
        }
        finishClosing();
    });
}

void HalcyardInterstitialModule::finishClosing() {
    _bClosing = false;
    // The overlay lies inside the layer, so it is disposed before the layer is taken off the
    // stage.
    _sprBusySprite.dispose();
    if (auto* g = gyrfal::Gyrfal::current()) g->stage()->removeEventListenersOf(this);
    if (_layer) _layer->removeFromParent();
    _layer.reset();
    // Dispatched last, when the flags and the layer are already reset, so a listener may call
    // show() straight from this event.
    dispatchEventWith(Events::INTERSTITIAL_VIEW_CLOSED);
}
