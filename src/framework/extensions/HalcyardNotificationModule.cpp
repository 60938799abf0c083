// The notification module: texts by kind from the framework's phrases, and the options.
#include "framework/extensions/HalcyardNotificationModule.h"

#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/ExtensionBackends.h"

using Events = HalcyardGameFrameworkAddonsEvents;

// Turns a notice kind into a request to the notification backend. The constructor looks the
// backend up once and listens to it; sendNotification picks title and body by kind and hands the
// request over, while onNotice only logs what comes back. Calls to the backend and its answers
// both pass through _answers. If the lookup fails, _manager stays null for the module's whole
// life.
struct HalcyardNotificationModule::PrivateClass {};

std::unique_ptr<HalcyardNotificationModule> HalcyardNotificationModule::create() { return std::make_unique<HalcyardNotificationModule>(PrivateClass{}); }

HalcyardNotificationModule::HalcyardNotificationModule(const PrivateClass&) {
    std::string error;
    _manager = framework::makeExtension<framework::NotificationBackend>(framework::NotificationBackend::classNames(), error);
    if (!_manager) {
        traceSystem(error);
        traceSystem("Error INI Notification System. Exctension should be in PACKAGE");
        return;
    }
    _manager->setListener([this](framework::NotificationNotice n) { _answers.deliver([this, n] { onNotice(n); }); });
}

HalcyardNotificationModule::~HalcyardNotificationModule() {
    // The listener captures this module, and the backend is held by a shared pointer that may not
    // be the last one, so the link is cut here.
    if (_manager) _manager->setListener(nullptr);
}

void HalcyardNotificationModule::onNotice(const framework::NotificationNotice& notice) {
    if (notice.kind == framework::NotificationNotice::Kind::Action)
        traceSystem("Notification action received. Type: " + notice.detail);
    else
        traceSystem("Notification status event received!");
}

unsigned HalcyardNotificationModule::sendNotification(const std::string& type, unsigned number) {
    traceSystem("sendNotification", type, number);
    if (!_manager) return number;
    using L = HalcyardGameFrameworkAddonsLocalisation;
    framework::NotificationRequest request;
    if (type == Events::NOTIFICATION_NEW_GAMES) {
        request.title = L::getTranslationById(1);
        request.body = L::getTranslationById(2);
    } else if (type == Events::NOTIFICATION_NEW_GAME_VERSION) {
        request.title = L::getTranslationById(3);
        request.body = L::getTranslationById(4);
    } else {
        return number;
    }
    request.code = type;
    // Has to follow the choice of kind above, since it copies the title chosen there.
    request.tickerText = request.title;
    request.actionLabel = "Open";
    request.number = number;
    // The lambda refers to the local request, so it must run before this method returns.
    _answers.call([&] { _manager->notify(request); });
    return number;
}
