// The iAd module over its extension.
#include "framework/extensions/HalcyardIAdsModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using Events = HalcyardGameFrameworkAddonsEvents;
using framework::IAdAnswer;

// Passes banner and full-screen ad calls to a system backend and turns its notices into tracked
// actions and events. iniBannerAd() or iniFullScreenAd() has to come first, because they fetch the
// backend through lookUp(); until then hiding, showing and destroying do nothing. Notices return
// through the listener to onNotice(), where _bBegin pairs the start of a banner action with its
// end.
struct HalcyardIAdsModule::PrivateClass {};

std::unique_ptr<HalcyardIAdsModule> HalcyardIAdsModule::create() { return std::make_unique<HalcyardIAdsModule>(PrivateClass{}); }

HalcyardIAdsModule::HalcyardIAdsModule(const PrivateClass&) {}

// The listener captures this and the backend is shared, so it must not keep the callback after the
// module is gone.
HalcyardIAdsModule::~HalcyardIAdsModule() {
    if (_iAd) _iAd->setListener(nullptr);
}

bool HalcyardIAdsModule::lookUp() {
    std::string error;
    // A backend once found is kept, so a second set-up reuses it and only sets the listener again.
    // After a miss the pointer stays null and the next call tries anew.
    if (!_iAd) _iAd = framework::makeExtension<framework::IAdBackend>(framework::IAdBackend::classNames(), error);
    if (_iAd) {
        _iAd->setListener([this](framework::IAdNotice n) { _answers.deliver([this, n] { onNotice(n); }); });
        return true;
    }
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", error);
    failed();
    return false;
}

bool HalcyardIAdsModule::available() const { return _iAd && _iAd->isAvailable(); }

void HalcyardIAdsModule::failed() {
    HalcyardGameFrameworkAddons::instance().trackEvent("ad_action_fail");
    dispatchEventWith(Events::IADS_FAILED);
}

void HalcyardIAdsModule::iniBannerAd(int position) {
    if (position <= 0) {
        traceSystem("iAds::Disabled");
        return;
    }
    if (!lookUp()) return;
    // Position 1 passes true and 2 or more passes false.
    _answers.call([&] { _iAd->createBanner(position == 1); });
    traceSystem("iAds::Initialised");
}

bool HalcyardIAdsModule::iniFullScreenAd() {
    if (!lookUp()) return false;
    // The result stays false even when the banner fallback succeeds, so false does not mean that
    // no ad was set up.
    if (!_iAd->offersFullScreen()) {
        iniBannerAd(1);
        return false;
    }
    _answers.call([this] { _iAd->loadFullScreen(true); });
    traceSystem("iAds::Initialised");
    return true;
}

void HalcyardIAdsModule::hideBanner() {
    if (available()) _answers.call([this] { _iAd->setBannerVisible(false, true); });
}

void HalcyardIAdsModule::showBanner() {
    if (available()) _answers.call([this] { _iAd->setBannerVisible(true, true); });
}

void HalcyardIAdsModule::destroyBannerAd() {
    if (available()) _answers.call([this] { _iAd->destroyBanner(); });
}

void HalcyardIAdsModule::onNotice(const framework::IAdNotice& notice) {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    switch (notice.kind) {
        case IAdAnswer::BannerActionBegan:
            // An action that leaves the application is tracked but sets no flag, so its finish is
            // tracked too and dispatches nothing.
            facade.trackEvent("ad_action_begin");
            // Begin pairs with finish: a second begin before the finish says nothing more.
            if (notice.leavesApplication || _bBegin) return;
            _bBegin = true;
            dispatchEventWith(Events::IADS_BEGIN);
            return;
        case IAdAnswer::BannerActionFinished:
            facade.trackEvent("ad_action_finished");
            if (!_bBegin) return;
            _bBegin = false;
            dispatchEventWith(Events::IADS_FINISHED);
            return;
        case IAdAnswer::BannerLoaded:
        case IAdAnswer::FullScreenLoaded:
            facade.trackEvent("ad_action_loaded");
            dispatchEventWith(Events::IADS_LOADED);
            return;
        case IAdAnswer::BannerFailed:
        case IAdAnswer::FullScreenFailed: failed(); return;
        // Full-screen notices do not touch _bBegin: each begin and each finish is dispatched as it
        // comes, paired or not.
        case IAdAnswer::FullScreenActionBegan:
            facade.trackEvent("ad_inter_action_begin");
            dispatchEventWith(Events::IADS_INTERSITIALS_BEGIN);
            return;
        case IAdAnswer::FullScreenActionFinished:
            facade.trackEvent("ad_inter_action_finished");
            dispatchEventWith(Events::IADS_INTERSITIALS_FINISHED);
            return;
    }
}
