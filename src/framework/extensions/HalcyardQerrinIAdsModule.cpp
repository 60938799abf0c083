// The stage-banner module over its extension.
#include "framework/extensions/HalcyardQerrinIAdsModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using Events = HalcyardGameFrameworkAddonsEvents;
using framework::StageAdAnswer;

// Runs a docked banner and a full-screen ad through one backend, which lookUp creates for the
// first ini call that needs it. _bShow holds whether the banner is wanted and _bBanner whether one
// was made, so show and hide may come before iniBannerAd. Backend notices arrive in onNotice,
// which uses _bBegin to turn them into pairs of IADS_BEGIN and IADS_FINISHED.
struct HalcyardQerrinIAdsModule::PrivateClass {};

std::unique_ptr<HalcyardQerrinIAdsModule> HalcyardQerrinIAdsModule::create() { return std::make_unique<HalcyardQerrinIAdsModule>(PrivateClass{}); }

HalcyardQerrinIAdsModule::HalcyardQerrinIAdsModule(const PrivateClass&) {}

HalcyardQerrinIAdsModule::~HalcyardQerrinIAdsModule() {
    if (_ads) _ads->setListener(nullptr);
}

bool HalcyardQerrinIAdsModule::lookUp() {
    // A failed lookup leaves _ads null, so the next ini call tries again.
    if (_ads) return true;
    std::string error;
    _ads = framework::makeExtension<framework::StageAdBackend>(framework::StageAdBackend::classNames(), error);
    if (_ads) return true;
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", error);
    return false;
}

// False until an ini call has found the backend; until then show and hide only record the wish.
bool HalcyardQerrinIAdsModule::supported() const { return _ads && _ads->isSupported(); }

void HalcyardQerrinIAdsModule::listen() {
    _ads->setListener([this](framework::StageAdNotice n) { _answers.deliver([this, n] { onNotice(n); }); });
}

void HalcyardQerrinIAdsModule::iniBannerAd(int position) {
    if (position <= 0) {
        traceSystem("iAds::Disabled");
        return;
    }
    if (!lookUp()) return;
    _answers.call([&] {
        _ads->makeBanner(position == 1);
        _ads->attachBanner();
    });
    _bBanner = true;
    traceSystem("iAds::Banner initialised", position == 1 ? "top" : "bottom");
    // An earlier hide could only clear _bShow, as there was no banner to detach; its wish is
    // carried out here.
    if (!_bShow) _answers.call([this] { _ads->detachBanner(); });
    listen();
}

bool HalcyardQerrinIAdsModule::iniFullScreenAd() {
    if (!lookUp()) return false;
    _answers.call([this] { _ads->makeFullScreen(); });
    traceSystem("iAds::Full-screen ad initialised");
    listen();
    return true;
}

void HalcyardQerrinIAdsModule::hide() {
    _bShow = false;
    if (supported() && _bBanner) _answers.call([this] { _ads->detachBanner(); });
}

void HalcyardQerrinIAdsModule::show() {
    _bShow = true;
    if (supported() && _bBanner) _answers.call([this] { _ads->attachBanner(); });
}

void HalcyardQerrinIAdsModule::tmpShow(bool on) {
    // _bShow is tested but not changed, so after a hide, tmpShow(true) cannot bring the banner
    // back.
    if (!supported() || !_bShow || !_bBanner) return;
    _answers.call([&] { on ? _ads->attachBanner() : _ads->detachBanner(); });
}

void HalcyardQerrinIAdsModule::onNotice(const framework::StageAdNotice& notice) {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    if (notice.kind == StageAdAnswer::ActionStarted) {
        facade.trackEvent("ad_action_begin");
        // Each start is tracked, but only the first raises the event: two starts followed by two
        // finishes give one begin and one finished.
        if (_bBegin) return;
        _bBegin = true;
        traceSystem("iAds::Begin");
        dispatchEventWith(Events::IADS_BEGIN);
        return;
    }
    // A banner finishes only with its action; a full-screen ad also when it fails or goes.
    if (!notice.fullScreen && notice.kind != StageAdAnswer::ActionComplete) return;
    facade.trackEvent("ad_action_finished");
    // A full-screen ad that fails before any action started is tracked but raises no event, as
    // there is no begin to close.
    if (!_bBegin) return;
    _bBegin = false;
    traceSystem("iAds::Finished");
    dispatchEventWith(Events::IADS_FINISHED);
}
