// The frame clock as one object of a battle uses it: everything put on it carries the battle's
// owner tag (so the battle's teardown, cancelling that tag, drops it), and the object can also
// drop just its own entries and count those still waiting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gyrfal/Juggler.h"

class ScopedClock {
public:
    // `owner` is the battle's tag; null tags nothing.
    ScopedClock(std::shared_ptr<gyrfal::Juggler> juggler, const void* owner);
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    // A tween of `target`, started on the next frame; null without a clock.
    std::shared_ptr<gyrfal::Tween> tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                         const std::string& transition = "linear");
    // fn after `seconds`; null without a clock.
    std::shared_ptr<gyrfal::DelayedCall> delayedCall(std::function<void()> fn, double seconds);
    // A clip (or any animatable) on the clock.
    void add(const std::shared_ptr<gyrfal::Animatable>& object);
    void remove(const gyrfal::Animatable* object);

    // Takes every entry made through this clock off the frame clock at once.
    void cancelAll();
    // Entries made through this clock still on the frame clock.
    std::size_t pending() const;

    const void* owner() const { return _owner; }
    std::shared_ptr<gyrfal::Juggler> juggler() const { return _juggler.lock(); }

private:
    void track(const std::shared_ptr<gyrfal::Animatable>& object);

    std::weak_ptr<gyrfal::Juggler> _juggler;
    const void* _owner;
    std::vector<std::weak_ptr<gyrfal::Animatable>> _mine;
};
