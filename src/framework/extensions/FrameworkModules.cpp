// Resetting the service modules between tests.
#include "framework/extensions/FrameworkModules.h"

namespace framework {

// Calls resetForTests on the ModuleInstance base of ten modules in turn; nothing gathers the
// modules by itself, so a new one needs its own line here or it is left out of the reset between
// tests.
void resetFrameworkModulesForTests() {
    ModuleInstance<HalcyardAdMobModule>::resetForTests();
    ModuleInstance<HalcyardDevicesModule>::resetForTests();
    ModuleInstance<HalcyardGameCenterModule>::resetForTests();
    ModuleInstance<HalcyardIAdsModule>::resetForTests();
    ModuleInstance<HalcyardInterstitialModule>::resetForTests();
    ModuleInstance<HalcyardMoreGamesModule>::resetForTests();
    ModuleInstance<HalcyardNotificationModule>::resetForTests();
    ModuleInstance<HalcyardQerrinIAdsModule>::resetForTests();
    ModuleInstance<HalcyardRateBoxModule>::resetForTests();
    ModuleInstance<HalcyardSocialModule>::resetForTests();
}

}  // namespace framework
