// Touches and the "touch" event: phases began, moved, stationary, ended and hover. The event
// bubbles from the hit target up to the stage.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gyrfal/DisplayObject.h"

namespace gyrfal {

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    float globalX = 0, globalY = 0;  // stage (design-space) coordinates
    float previousGlobalX = 0, previousGlobalY = 0;
    int tapCount = 0;
    double timestamp = 0;  // seconds of the frame clock
    std::weak_ptr<DisplayObject> target;

    // The touch point in `space`'s coordinates.
    Point getLocation(const DisplayObject& space) const { return space.globalToLocal({globalX, globalY}); }
    Point getPreviousLocation(const DisplayObject& space) const {
        return space.globalToLocal({previousGlobalX, previousGlobalY});
    }
};

class TouchEvent : public runtime::Event {
public:
    explicit TouchEvent(std::vector<Touch> touches) : Event(events::Touch, true), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The first touch whose target is `target` or lies below it (optionally in that phase).
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> _touches;
};

}  // namespace gyrfal
