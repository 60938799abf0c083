// Named event dispatch of the framework's objects.
#include "framework/host/FrameworkEventDispatcher.h"

namespace framework {

// Keeps one signal per event name and hands each call to the signal of that name. A signal is made
// when its name first gets a listener, and its map entry is not erased afterwards, so removal
// leaves an empty signal behind.
FrameworkEventDispatcher::Token FrameworkEventDispatcher::addEventListener(const std::string& type, Listener fn,
                                                                           const void* owner) {
    return _listeners[type].add(std::move(fn), owner);
}

void FrameworkEventDispatcher::removeEventListener(const std::string& type, const Token& token) {
    if (auto it = _listeners.find(type); it != _listeners.end()) it->second.remove(token);
}

void FrameworkEventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        for (auto& [name, signal] : _listeners) signal.removeAll();
        return;
    }
    if (auto it = _listeners.find(type); it != _listeners.end()) it->second.removeAll();
}

void FrameworkEventDispatcher::removeEventListenersOf(const void* owner) {
    for (auto& [name, signal] : _listeners) signal.removeOwner(owner);
}

bool FrameworkEventDispatcher::hasEventListener(const std::string& type) const {
    auto it = _listeners.find(type);
    // An entry outlives its listeners, so the count decides and not the presence of the name.
    return it != _listeners.end() && it->second.numListeners() > 0;
}

void FrameworkEventDispatcher::dispatchEventWith(const std::string& type, std::any data) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    // The event lives in this call's frame and listeners get it by reference: one that needs it
    // later must copy it.
    FrameworkEvent event{type, std::move(data)};
    it->second.dispatch(event);
}

}  // namespace framework
