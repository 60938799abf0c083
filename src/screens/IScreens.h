// What every screen offers the screen manager and its neighbours: its id, its set-up on entry,
// its forward and back actions, and its clean-up on leave.
#pragma once

#include <optional>
#include <string>

namespace gyrfal {
class TouchEvent;
}

class IScreens {
public:
    virtual ~IScreens() = default;

    // One of GV's screen-id constants; none for the credits and the final victory screen.
    virtual std::optional<std::string> id() const = 0;
    // Builds the screen into the manager's current container; called on every entry.
    virtual void initScreen() = 0;
    // The forward and back actions; the touch that caused them, or none.
    virtual void play(const gyrfal::TouchEvent* event = nullptr) = 0;
    virtual void exit(const gyrfal::TouchEvent* event = nullptr) = 0;
    // Clean-up on leave. Runs after the screen's container (and so its elements) has been
    // disposed: it must drop what the display tree does not hold (native listeners, signals,
    // frame-clock entries) and cope with elements that are already gone.
    virtual void remove() = 0;
};
