// The ad-network module over its extension; our builds have none, so the interstitial's ad
// path closes at once there.
#include "framework/extensions/HalcyardAdMobModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using Events = HalcyardGameFrameworkAddonsEvents;
using framework::AdNetworkAnswerKind;

// Passes banner and full-screen requests to the ad network's backend and turns its later answers
// into analytics events and dispatched events. The constructor looks the backend up once; when it
// is absent, _admob stays null and each entry point checks for that. Requests run inside
// _answers.call and answers come through _answers.deliver, so an answer that arrives during a
// request is held back until the request is over. Banner requests are numbered, and the number
// travels with the answer to the listeners.
struct HalcyardAdMobModule::PrivateClass {};

namespace {
constexpr const char* kMissing = "iAds::Error INI iAds System. Exctension should be in PACKAGE";
}

std::unique_ptr<HalcyardAdMobModule> HalcyardAdMobModule::create() { return std::make_unique<HalcyardAdMobModule>(PrivateClass{}); }

HalcyardAdMobModule::HalcyardAdMobModule(const PrivateClass&) {
    // The constructor's look-up stays silent; the calls below log a missing extension.
    _admob = framework::makeExtension<framework::AdNetworkBackend>(framework::AdNetworkBackend::classNames(), _error);
    // The listener captures a bare this, which is why the destructor has to take it off again.
    if (_admob)
        _admob->setListener([this](framework::AdNetworkAnswer a) { _answers.deliver([this, a] { onAnswer(a); }); });
}

HalcyardAdMobModule::~HalcyardAdMobModule() {
    // The backend is held by a shared pointer and may outlive this module; a listener left in
    // place would then call into a destroyed object.
    if (_admob) _admob->setListener(nullptr);
}

bool HalcyardAdMobModule::iniBannerAd(const std::string& key, int position, const std::string& size) {
    if (!_admob) {
        traceSystem(kMissing, _error);
        return false;
    }
    if (!_admob->isSupported()) return false;
    // Counted up before the call, so the request already has its number when an answer comes. The
    // first banner is 1, which leaves 0 to full-screen ads; a refused request uses up no number.
    const unsigned banner = ++_banner;
    _answers.call([&] {
        _admob->setKey(key);
        _admob->showBanner(size, position, banner);
    });
    // True means only that the request was handed over; whether an ad came is told later by an
    // event.
    return true;
}

bool HalcyardAdMobModule::iniFullScreenAd(const std::string& key) {
    if (!_admob) {
        traceSystem(kMissing, _error);
        return false;
    }
    if (!_admob->isSupported()) return false;
    _answers.call([&] {
        _admob->setKey(key);
        _admob->cacheFullScreen();
    });
    return true;
}

void HalcyardAdMobModule::hideBanner() {
    if (_admob) _answers.call([this] { _admob->hideBanner(); });
}

void HalcyardAdMobModule::onAnswer(const framework::AdNetworkAnswer& answer) {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    const bool received = answer.kind == AdNetworkAnswerKind::BannerReceived ||
                          answer.kind == AdNetworkAnswerKind::FullScreenReceived;
    // A full-screen ad is shown as soon as it has arrived.
    if (answer.kind == AdNetworkAnswerKind::FullScreenReceived) _answers.call([this] { _admob->showFullScreen(); });
    facade.trackEvent(received ? "ad_action_loaded" : "ad_action_fail");
    // If the second banner request fails, listeners get IADS_FAILED with 2 and can compare it with
    // banner(); after a third request that answer is recognisably late.
    dispatchEventWith(received ? Events::IADS_LOADED : Events::IADS_FAILED, false, answer.banner);
}
