// One tween: named numeric properties of a target move from their values at the start to the
// given end values, over seconds or frames, after an optional delay, along an easing curve.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tween/Easing.h"
#include "tween/Tweenable.h"

namespace tween {

class Tween {
public:
    enum class Clock { Seconds, Frames };

    // `duration` and later the delay count in the clock's unit. The tween keeps its target alive.
    Tween(std::shared_ptr<Tweenable> target, double duration, Clock clock = Clock::Seconds);
    virtual ~Tween() = default;

    // The property goes to `end`; its start is read when the delay has passed.
    Tween& animate(const std::string& property, double end);
    Tween& setDelay(double delay);
    Tween& setEase(const std::string& name);
    Tween& setEase(EaseFn fn);
    Tween& setOwner(const void* owner);
    // Runs after every step that changed the properties (also the last).
    Tween& onUpdate(std::function<void()> fn);
    Tween& onStart(std::function<void()> fn);
    // Runs once, after the last step has set the exact end values. Arguments given here are
    // passed to `fn` (copied now).
    template <class F, class... A>
    Tween& onComplete(F fn, A... args) {
        _onComplete = [fn, args...]() mutable { fn(args...); };
        return *this;
    }

    // The tween itself as the argument, without the tween holding a reference to itself.
    Tween& onCompleteWithSelf(std::function<void(Tween&)> fn) {
        _onComplete = [this, fn = std::move(fn)] { fn(*this); };
        return *this;
    }

    // One step: `seconds` for a tween in seconds, one frame for a tween in frames. Answers true
    // once the tween is over (completed or killed).
    bool advance(double seconds);
    // Stops it where it is; no completion. Its callbacks are let go (and what they hold).
    void kill();

    bool killed() const { return _killed; }
    bool complete() const { return _complete; }
    bool finished() const { return _killed || _complete; }
    const std::shared_ptr<Tweenable>& target() const { return _target; }
    const void* owner() const { return _owner; }
    Clock clock() const { return _clock; }
    double duration() const { return _duration; }
    double delay() const { return _delay; }
    // Seconds or frames since the tween began (delay included).
    double currentTime() const { return _elapsed; }
    double totalTime() const { return _delay + _duration; }

private:
    struct Track {
        std::string name;
        double start = 0, end = 0;
    };
    void apply(double progress);
    void call(std::function<void()>& fn);

    std::shared_ptr<Tweenable> _target;
    double _duration;
    Clock _clock;
    double _delay = 0;
    double _elapsed = 0;
    EaseFn _ease;
    const void* _owner = nullptr;
    std::vector<Track> _tracks;
    std::function<void()> _onUpdate, _onStart, _onComplete;
    bool _started = false, _complete = false, _killed = false, _inCallback = false;
};

}  // namespace tween
