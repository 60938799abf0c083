// The running tweens of the tweening library, stepped once per native frame (the runtime
// calls tick). Tweens added during a tick start with the next one; kills act at once.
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
    void killAll();
    bool isTweening(const Tweenable* target) const;
    std::size_t numTweens() const;

    // One native frame of `seconds`.
    void tick(double seconds);

private:
    std::vector<std::shared_ptr<Tween>> _tweens;
};

}  // namespace tween
