// The running tweens of the tweening library, stepped once per native frame (the runtime
// calls beginFrame, then tick). A tween added during a frame starts with the next frame;
// kills act at once.
#pragma once

#include <memory>
#include <vector>

#include "tween/Tween.h"

namespace tween {

class TweenEngine {
public:
    // Makes a tween of `target` and runs it from the next tick; set its properties, curve and
    // callbacks on the answer before then.
    std::shared_ptr<Tween> to(std::shared_ptr<Tweenable> target, double duration,
                              Tween::Clock clock = Tween::Clock::Seconds);
    void add(std::shared_ptr<Tween> tween);

    // Stops (without completing) every tween of that target, or of that owner.
    void killTweensOf(const Tweenable* target);
    void killOwner(const void* owner);
    bool isTweening(const Tweenable* target) const;
    std::size_t numTweens() const;

    // A native frame begins: tweens added from now on wait for the next one.
    void beginFrame() { ++_frame; }
    // Steps every tween added before this frame began by `seconds` (or one frame). A callback's
    // error ends its tween, the others still step, and the first error is rethrown at the end.
    void tick(double seconds);
    // beginFrame and tick together, for drivers without other frame work.
    void step(double seconds) {
        beginFrame();
        tick(seconds);
    }

private:
    struct Entry {
        std::shared_ptr<Tween> tween;
        long added;
    };
    std::vector<Entry> _tweens;
    long _frame = 0;
};

}  // namespace tween
