// Local notifications through the notification native extension, looked up when the module is
#include "framework/extensions/HalcyardNotificationModule.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"

struct HalcyardNotificationModule::PrivateClass {};

std::unique_ptr<HalcyardNotificationModule> HalcyardNotificationModule::create() { return std::make_unique<HalcyardNotificationModule>(PrivateClass{}); }

HalcyardNotificationModule::HalcyardNotificationModule(const PrivateClass&) {
    std::string error;
    _bClasses = framework::lookUpExtensionClasses(
        {"extensions.notifications.NotificationManager", "extensions.notifications.Notification",
         "extensions.notifications.NotificationEvent", "extensions.notifications.NotificationAlertPolicy",
         "extensions.notifications.NotificationIconType"},
        error);
    if (!_bClasses) {
        traceSystem(error);
        traceSystem("Error INI Notification System. Exctension should be in PACKAGE");
    }
}

bool HalcyardNotificationModule::notify(const std::string&, const std::string&, const std::string&) {
    return false;
}
