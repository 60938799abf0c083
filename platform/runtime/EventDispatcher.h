// Named-event listeners of one object. Dispatch follows the signal rules: synchronous, in
// registration order, over a snapshot; one registration per identity.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/Event.h"
#include "signal/Signal.h"

namespace runtime {

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;
    using Token = signals::Token;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // A lambda listener; its identity is the returned token. `owner` tags it so that
    // removeEventListenersOf(owner) drops it with the owner's other registrations.
    Token addEventListener(const std::string& type, Listener fn, const void* owner = nullptr);
    // A member listener; identity is (object, method), so adding it twice keeps one.
    template <class T>
    void addEventListener(const std::string& type, T* obj, void (T::*method)(Event&)) {
        _listeners[type].add(obj, method);
        listenerAdded(type);
    }
    template <class T>
    void removeEventListener(const std::string& type, T* obj, void (T::*method)(Event&)) {
        if (auto it = _listeners.find(type); it != _listeners.end()) it->second.remove(obj, method);
    }
    void removeEventListener(const std::string& type, const Token& token);
    // Every listener of that type, or of every type when `type` is empty.
    void removeEventListeners(const std::string& type = "");
    void removeEventListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;

    // Calls this object's listeners of the event's type (no bubbling here; display objects
    // add it). Sets the event's target when it has none.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // Runs the listeners of this object only, as the current target.
    void invokeListeners(Event& event);
    // After every addEventListener (display objects keep their tree's broadcast index with it).
    virtual void listenerAdded(const std::string& /*type*/) {}

private:
    std::map<std::string, signals::Signal<Event&>> _listeners;
};

}  // namespace runtime
