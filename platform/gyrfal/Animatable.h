// What the frame clock advances: anything that moves with passed seconds.
#pragma once

namespace gyrfal {

class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // The clock drops an object that says it is done (a completed tween, a delayed call).
    virtual bool animationFinished() const { return false; }
};

}  // namespace gyrfal
