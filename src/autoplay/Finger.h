// The autoplay's finger on the screens' controls: where a control takes a touch, found from the
// display tree as it stands, and a tap there (down, then up two frames later, as --tap taps).
#pragma once

#include <memory>
#include <optional>

#include "gyrfal/Geometry.h"

class GameDriver;
namespace gyrfal {
class DisplayObject;
class Stage;
}  // namespace gyrfal

class Finger {
public:
    // A design-space point inside `control` whose touch the stage gives to the control (or to
    // one of its children): its centre when nothing covers it there, else the first point of a
    // grid over it that is uncovered. None when the control is not on the stage, is invisible
    // or untouchable, or is covered everywhere.
    static std::optional<gyrfal::Point> pointOn(gyrfal::Stage& stage, const gyrfal::DisplayObject& control);

    bool busy() const { return _step >= 0; }
    // Puts the finger down at `at`; it lifts through step().
    void tap(GameDriver& driver, gyrfal::Point at);
    // A tap under way goes on; true on the frame the finger lifts.
    bool step(GameDriver& driver);

private:
    int _step = -1;
    gyrfal::Point _at;
};
