// The share sheet through the social native extension; without it nothing is shared.
#include "framework/extensions/HalcyardSocialModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardSocialModule::PrivateClass {};

std::unique_ptr<HalcyardSocialModule> HalcyardSocialModule::create() { return std::make_unique<HalcyardSocialModule>(PrivateClass{}); }

HalcyardSocialModule::HalcyardSocialModule(const PrivateClass&) {}

void HalcyardSocialModule::ini() {
    std::string error;
    _bClasses = framework::lookUpExtensionClasses({"extensions.social.SocialServiceType", "extensions.social.SocialUI"}, error);
    if (!_bClasses)
        traceSystem("HalcyardSocialModule::Error INI HalcyardSocialModule System. Exctension should be in PACKAGE", error);
}

bool HalcyardSocialModule::sendFacebookMessage(const std::string&, const std::string&) { return isSupported(); }
bool HalcyardSocialModule::sendTwitterMessage(const std::string&, const std::string&) { return isSupported(); }
bool HalcyardSocialModule::sendWieboMessage(const std::string&, const std::string&) { return isSupported(); }
