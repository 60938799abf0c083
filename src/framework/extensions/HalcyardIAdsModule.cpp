// The iOS platform's own banner and full-screen ads; without their extension each call logs and
#include "framework/extensions/HalcyardIAdsModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardIAdsModule::PrivateClass {};

std::unique_ptr<HalcyardIAdsModule> HalcyardIAdsModule::create() { return std::make_unique<HalcyardIAdsModule>(PrivateClass{}); }

HalcyardIAdsModule::HalcyardIAdsModule(const PrivateClass&) {}

bool HalcyardIAdsModule::lookUp() {
    std::string error;
    if (framework::lookUpExtensionClasses({"extensions.iad.IAd", "extensions.iad.IAdBannerAlignment",
                                            "extensions.iad.IAdContentSize", "extensions.iad.IAdEvent",
                                            "extensions.iad.IAdErrorEvent"},
                                           error))
        return true;
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", error);
    dispatchEventWith(HalcyardGameFrameworkAddonsEvents::IADS_FAILED);
    return false;
}

void HalcyardIAdsModule::iniBannerAd(int position) {
    if (position <= 0) {
        traceSystem("iAds::Disabled");
        return;
    }
    lookUp();
}

bool HalcyardIAdsModule::iniFullScreenAd() {
    lookUp();
    return false;
}
