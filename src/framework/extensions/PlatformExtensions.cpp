// Binding our builds' service backends.
#include "framework/extensions/PlatformExtensions.h"

#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/InGameRateBox.h"
#include "settings/EditionSettings.h"

namespace framework {

// Supplies the service backends of these builds and enters them in the class registry, from which
// makeExtension later creates them by name. Analytics events end in the trace log, and notices
// pass to the shared desktop notifier, whose events come back as answers. A service the platform
// or edition lacks is unregistered, so its look-up fails and the module runs without it.
void LocalAnalyticsLog::start(const std::string&) {
    // The account stays unwritten: the log is the events' only destination.
    auto& trace = HalcyardTraceModule::instance();
    if (!trace.isEnabled(CATEGORY)) trace.enableCategory(CATEGORY);
}

void LocalAnalyticsLog::trackEvent(const std::string& category, const std::string& action) {
    HalcyardTraceModule::instance().log(CATEGORY, category, action);
}

// The notifier must not be null, as its handler is set here at once; registerPlatformExtensions
// binds this class only when there is one.
DesktopNotifications::DesktopNotifications(std::shared_ptr<runtime::DesktopNotifier> notifier)
    : _notifier(std::move(notifier)) {
    _notifier->onEvent = [this](const runtime::DesktopNotifier::Event& e) {
        using Kind = runtime::DesktopNotifier::Event::Kind;
        // The tag is the request's code, set in notify, so the receiver can tell which notice is
        // meant. A status puts the detail after it: code "daily" with detail "closed" gives "daily
        // closed".
        if (e.kind == Kind::Action) answer({NotificationNotice::Kind::Action, e.tag});
        else answer({NotificationNotice::Kind::Status, e.tag + " " + e.detail});
    };
}

// The notifier is shared and may live on, while its handler captures this object.
DesktopNotifications::~DesktopNotifications() { _notifier->onEvent = nullptr; }

void DesktopNotifications::notify(const NotificationRequest& request) {
    runtime::DesktopNotifier::Notice notice;
    notice.tag = request.code;
    notice.title = request.title;
    notice.body = request.body;
    if (request.hasAction) notice.actionLabel = request.actionLabel;
    notice.playSound = request.playSound;
    // An ongoing notice that repeats until acknowledged is, on a desktop, one that stays.
    notice.persistent = request.ongoing || request.repeatAlertUntilAcknowledged;
    _notifier->post(notice);
}

void registerPlatformExtensions(runtime::ClassRegistry& registry, std::shared_ptr<runtime::DesktopNotifier> notifier) {
    registry.registerClass<AnalyticsTracker>(AnalyticsTracker::CLASS, [] { return std::make_shared<LocalAnalyticsLog>(); });
    if (notifier) {
        bindExtension<NotificationBackend>(registry, NotificationBackend::classNames(),
                                           [notifier] { return std::make_shared<DesktopNotifications>(notifier); });
    } else {
        for (const auto& name : NotificationBackend::classNames()) registry.unregisterClass(name);
    }
    // Read once, at registration: the factory below keeps its own copy of the page.
    const std::string page = EditionSettings::instance().page("rating");
    if (page.empty()) {
        for (const auto& name : RateBoxBackend::classNames()) registry.unregisterClass(name);
        // This leaves the whole function, so a registration added further down would be skipped
        // for an edition without a rating page.
        return;
    }
    bindExtension<RateBoxBackend>(registry, RateBoxBackend::classNames(),
                                  [page] { return std::make_shared<InGameRateBox>(page); });
}

}  // namespace framework
