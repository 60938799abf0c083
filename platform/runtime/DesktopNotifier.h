// The desktop's notifications: one notice per tag on the user's screen, a later notice of the
// same tag taking the earlier one's place. Polled once a frame; what the user does with a
// notice comes back through `onEvent`, on the game thread.
#pragma once

#include <functional>
#include <string>

namespace runtime {

class DesktopNotifier {
public:
    struct Notice {
        std::string tag;  // one notice per tag
        std::string title, body;
        std::string actionLabel;  // empty: no action
        bool playSound = false;
        bool persistent = false;  // stays until the user dismisses it
    };
    struct Event {
        enum class Kind { Action, Closed } kind;
        std::string tag;
        std::string detail;  // the action's key, or the closing reason
    };

    virtual ~DesktopNotifier() = default;
    virtual void post(const Notice& notice) = 0;
    virtual void poll() = 0;
    std::function<void(const Event&)> onEvent;
};

}  // namespace runtime
