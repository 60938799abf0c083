// The ad network's medium-rectangle banner and full-screen ad; without its extension every
#include "framework/extensions/HalcyardAdMobModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardAdMobModule::PrivateClass {};

std::unique_ptr<HalcyardAdMobModule> HalcyardAdMobModule::create() { return std::make_unique<HalcyardAdMobModule>(PrivateClass{}); }

HalcyardAdMobModule::HalcyardAdMobModule(const PrivateClass&) {
    std::string error;
    // The constructor's look-up stays silent; the calls below log a missing extension.
    _bClasses = framework::lookUpExtensionClasses(
        {"extensions.admob.AdMob", "extensions.admob.AdMobEvent", "extensions.admob.AdMobSize",
         "extensions.admob.AdMobPosition"},
        error);
}

bool HalcyardAdMobModule::iniBannerAd(const std::string&, int, const std::string&) {
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", "no ad-network extension");
    return false;
}

bool HalcyardAdMobModule::iniFullScreenAd(const std::string&) {
    traceSystem("iAds::Error INI iAds System. Exctension should be in PACKAGE", "no ad-network extension");
    return false;
}

void HalcyardAdMobModule::hideBanner() {}
