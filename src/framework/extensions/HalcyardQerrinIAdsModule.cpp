// The stage banner and full-screen ad; without their extension each call logs and does nothing.
#include "framework/extensions/HalcyardQerrinIAdsModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardQerrinIAdsModule::PrivateClass {};

std::unique_ptr<HalcyardQerrinIAdsModule> HalcyardQerrinIAdsModule::create() { return std::make_unique<HalcyardQerrinIAdsModule>(PrivateClass{}); }

HalcyardQerrinIAdsModule::HalcyardQerrinIAdsModule(const PrivateClass&) {}

bool HalcyardQerrinIAdsModule::lookUp() {
    std::string error;
    if (framework::lookUpExtensionClasses(
            {"extensions.iads.StageBanner", "extensions.iads.StageFullScreen", "extensions.iads.StageAdEvent"}, error))
        return true;
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", error);
    return false;
}

void HalcyardQerrinIAdsModule::iniBannerAd(int position) {
    if (position <= 0) {
        traceSystem("iAds::Disabled");
        return;
    }
    lookUp();
}

bool HalcyardQerrinIAdsModule::iniFullScreenAd() {
    lookUp();
    return false;
}
