// The service backends of our builds (desktop, browser, and the same program headless): the
// analytics tracker, which writes its events to the "analytics" log category and sends nothing
// anywhere, and, when the edition names a rating page, the in-game rating prompt. There is no
// game centre, share sheet or device-property reader here: those modules take their path
// without the service.
#pragma once

#include <string>

#include "framework/extensions/ExtensionBackends.h"
#include "runtime/ClassRegistry.h"

namespace framework {

class LocalAnalyticsLog : public AnalyticsTracker {
public:
    static constexpr const char* CATEGORY = "analytics";
    void start(const std::string& account) override;
    void trackEvent(const std::string& category, const std::string& action) override;
};

void registerPlatformExtensions(runtime::ClassRegistry& registry);

}  // namespace framework
