// The between-battles advertisement of the installed program, driven by promotion settings
#include "framework/extensions/HalcyardInterstitialModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "settings/EditionSettings.h"

struct HalcyardInterstitialModule::PrivateClass {};

std::unique_ptr<HalcyardInterstitialModule> HalcyardInterstitialModule::create() { return std::make_unique<HalcyardInterstitialModule>(PrivateClass{}); }

HalcyardInterstitialModule::HalcyardInterstitialModule(const PrivateClass&) {}

void HalcyardInterstitialModule::ini() {
    auto& facade = HalcyardGameFrameworkAddons::instance();
    if (!facade.isAir()) {
        dispatchEventWith(HalcyardGameFrameworkAddonsEvents::INTERSTITIAL_ERROR);
        return;
    }
    std::string address = EditionSettings::instance().assetHost() + "/ads/mobile/" +
                          facade.app_name().value_or("") + "/promo.xml";
    facade.asynLoadXML(address, [](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!framework::ModuleInstance<HalcyardInterstitialModule>::exists()) return;
        auto& self = HalcyardInterstitialModule::instance();
        self._xmlIntersial = xml;
        // Showing a promotion needs its picture and its view; until those exist the module
        // reports that it has nothing to show, loaded settings or not.
        self.dispatchEventWith(HalcyardGameFrameworkAddonsEvents::INTERSTITIAL_ERROR);
    });
}

void HalcyardInterstitialModule::show(bool hard) {
    _bCurrent -= 1;
    bool wanted = hard || _bCurrent <= 0;
    if (!(wanted && _bReady && !_bShowed))
        dispatchEventWith(HalcyardGameFrameworkAddonsEvents::INTERSTITIAL_VIEW_CLOSED);
}
