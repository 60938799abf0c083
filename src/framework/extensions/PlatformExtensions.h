// The service backends of our builds (desktop, browser, and the same program headless): the
// analytics tracker, which writes its events to the "analytics" log category and sends nothing
// anywhere; when the edition names a rating page, the in-game rating prompt; and where the
// platform has desktop notifications (the Linux desktop's session bus), local notifications.
// There is no game centre, advertising, share sheet or device-property reader here: those
// modules take their path without the service.
#pragma once

#include <memory>
#include <string>

#include "framework/extensions/ExtensionBackends.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DesktopNotifier.h"

namespace framework {

class LocalAnalyticsLog : public AnalyticsTracker {
public:
    static constexpr const char* CATEGORY = "analytics";
    void start(const std::string& account) override;
    void trackEvent(const std::string& category, const std::string& action) override;
};

// Local notifications as desktop notices: one per kind, a later one replacing the earlier.
class DesktopNotifications : public NotificationBackend {
public:
    explicit DesktopNotifications(std::shared_ptr<runtime::DesktopNotifier> notifier);
    ~DesktopNotifications() override;
    void notify(const NotificationRequest& request) override;

private:
    std::shared_ptr<runtime::DesktopNotifier> _notifier;
};

// `notifier`: the platform's desktop notifications, none where it has none.
void registerPlatformExtensions(runtime::ClassRegistry& registry,
                                std::shared_ptr<runtime::DesktopNotifier> notifier = nullptr);

}  // namespace framework
