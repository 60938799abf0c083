// Binding our builds' service backends.
#include "framework/extensions/PlatformExtensions.h"

#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/InGameRateBox.h"
#include "settings/EditionSettings.h"

namespace framework {

void LocalAnalyticsLog::start(const std::string&) {
    // The account stays unwritten: the log is the events' only destination.
    auto& trace = HalcyardTraceModule::instance();
    if (!trace.isEnabled(CATEGORY)) trace.enableCategory(CATEGORY);
}

void LocalAnalyticsLog::trackEvent(const std::string& category, const std::string& action) {
    HalcyardTraceModule::instance().log(CATEGORY, category, action);
}

void registerPlatformExtensions(runtime::ClassRegistry& registry) {
    registry.registerClass<AnalyticsTracker>(AnalyticsTracker::CLASS, [] { return std::make_shared<LocalAnalyticsLog>(); });
    const std::string page = EditionSettings::instance().page("rating");
    if (page.empty()) {
        for (const auto& name : RateBoxBackend::classNames()) registry.unregisterClass(name);
        return;
    }
    bindExtension<RateBoxBackend>(registry, RateBoxBackend::classNames(),
                                  [page] { return std::make_shared<InGameRateBox>(page); });
}

}  // namespace framework
