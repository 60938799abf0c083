// The rating prompt through the rating native extension; without it a request answers
#include "framework/extensions/HalcyardRateBoxModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardRateBoxModule::PrivateClass {};

std::unique_ptr<HalcyardRateBoxModule> HalcyardRateBoxModule::create() { return std::make_unique<HalcyardRateBoxModule>(PrivateClass{}); }

HalcyardRateBoxModule::HalcyardRateBoxModule(const PrivateClass&) {}

void HalcyardRateBoxModule::ini() {
    std::string error;
    _bClasses = framework::lookUpExtensionClasses({"extensions.ratebox.RateBox", "extensions.ratebox.RateBoxEvent"}, error);
    if (!_bClasses) traceSystem("RateBox::Error INI RateBox System. Exctension should be in PACKAGE", error);
}

void HalcyardRateBoxModule::rate() {
    if (!available()) dispatchEventWith(HalcyardGameFrameworkAddonsEvents::RATEBOX_RATED);
}
