// A named event of the framework's objects: type, optional data, and the objects it passed.
#pragma once

#include <any>
#include <string>

namespace runtime {

class EventDispatcher;

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    // Whatever the dispatcher attached; empty when there is none.
    const std::any& data() const { return _data; }
    // The object the event was dispatched on, and the one whose listeners run now. Both are
    // valid only during the dispatch.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // Listeners of later objects on the bubbling path are not called.
    void stopPropagation() { _stopped = true; }
    // Not even the remaining listeners of the current object are called.
    void stopImmediatePropagation() { _stopped = _stoppedNow = true; }
    bool stopped() const { return _stopped; }
    bool stoppedImmediately() const { return _stoppedNow; }

    // Set by the dispatcher.
    void setTarget(EventDispatcher* t) { _target = t; }
    void setCurrentTarget(EventDispatcher* t) { _currentTarget = t; }

private:
    std::string _type;
    bool _bubbles;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopped = false;
    bool _stoppedNow = false;
};

}  // namespace runtime
