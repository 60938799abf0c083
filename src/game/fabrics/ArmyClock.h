// The armies' hold on the frame clock: every clip, tween and delayed call of one battle's armies
// goes on with the battle's owner tag and is remembered, so either the battle's teardown (by its
// tag) or the armies' own teardown (close) takes all of it off, and nothing acts in a later battle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gyrfal/DelayedCall.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Tween.h"

class ArmyClock {
public:
    // `owner` is the battle's tag; the clock only borrows the juggler.
    ArmyClock(std::weak_ptr<gyrfal::Juggler> juggler, const void* owner);

    // Each does nothing once the clock is closed or the juggler has gone.
    void add(const std::shared_ptr<gyrfal::Animatable>& object);
    std::shared_ptr<gyrfal::DelayedCall> delayedCall(std::function<void()> fn, double seconds);
    // A tween of `target` in seconds; null when closed.
    std::shared_ptr<gyrfal::Tween> tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                         const std::string& transition = "linear");

    void remove(const gyrfal::Animatable* object);
    void removeTweens(const tween::Tweenable* target);
    bool contains(const gyrfal::Animatable* object) const;

    // Takes everything this clock put on the juggler off again and refuses anything later.
    // Safe to repeat.
    void close();
    bool closed() const { return _closed; }
    const void* owner() const { return _owner; }

private:
    std::shared_ptr<gyrfal::Juggler> juggler() const;
    void remember(const std::shared_ptr<gyrfal::Animatable>& object);

    std::weak_ptr<gyrfal::Juggler> _juggler;
    const void* _owner;
    std::vector<std::weak_ptr<gyrfal::Animatable>> _items;
    bool _closed = false;
};
