// Named-event listener lists over the signal facility.
#include "runtime/EventDispatcher.h"

namespace runtime {

// Keeps one signal per event type and runs it for a dispatched event. The first registration for a
// type creates its entry, which stays in the map after its listeners are gone, so finding an entry
// does not prove that anyone listens. dispatchEventWith goes through dispatchEvent, which settles
// the target and leaves the calls to invokeListeners.
EventDispatcher::Token EventDispatcher::addEventListener(const std::string& type, Listener fn, const void* owner) {
    return _listeners[type].add(std::move(fn), owner);
}

void EventDispatcher::removeEventListener(const std::string& type, const Token& token) {
    if (auto it = _listeners.find(type); it != _listeners.end()) it->second.remove(token);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        for (auto& [t, s] : _listeners) s.removeAll();
        return;
    }
    if (auto it = _listeners.find(type); it != _listeners.end()) it->second.removeAll();
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    for (auto& [t, s] : _listeners) s.removeOwner(owner);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    // Asked of every display object every frame (the frame event's broadcast).
    if (_listeners.empty()) return false;
    auto it = _listeners.find(type);
    return it != _listeners.end() && it->second.numListeners() > 0;
}

void EventDispatcher::dispatchEvent(Event& event) {
    // A target already set is kept, so an event passed on to another object still names the one it
    // began on.
    if (!event.target()) event.setTarget(this);
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    // This call is virtual, so an override's bubbling applies here too. The event is a local and
    // ends with this method.
    dispatchEvent(e);
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end() || it->second.numListeners() == 0) return;
    EventDispatcher* previous = event.currentTarget();
    event.setCurrentTarget(this);
    // Signal's dispatch runs over a snapshot; a stopImmediatePropagation ends our part.
    auto& signal = it->second;
    // Listeners may add or remove others meanwhile: no method erases a map entry, and std::map
    // insertions leave references valid.
    signal.dispatchWhile(event, [&event] { return !event.stoppedImmediately(); });
    event.setCurrentTarget(previous);
}

}  // namespace runtime
