// Stepping a tween: start values at the end of the delay, eased progress, exact end values.
#include "tween/Tween.h"

#include <algorithm>

namespace tween {

namespace {
// Sums of 1/60 s fall short of the exact total by rounding; within this they count as there.
constexpr double kSlack = 1e-9;
}  // namespace

Tween::Tween(std::shared_ptr<Tweenable> target, double duration, Clock clock)
    : _target(std::move(target)), _duration(std::max(0.0, duration)), _clock(clock), _ease(easeDefault) {}

Tween& Tween::animate(const std::string& property, double end) {
    for (auto& t : _tracks)
        if (t.name == property) {
            t.end = end;
            return *this;
        }
    _tracks.push_back({property, 0, end});
    return *this;
}

Tween& Tween::setDelay(double delay) {
    _delay = std::max(0.0, delay);
    return *this;
}
Tween& Tween::setEase(const std::string& name) {
    _ease = easing(name);
    return *this;
}
Tween& Tween::setEase(EaseFn fn) {
    _ease = fn ? fn : easeDefault;
    return *this;
}
Tween& Tween::setOwner(const void* owner) {
    _owner = owner;
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
    _onStart = std::move(fn);
    return *this;
}

void Tween::kill() {
    _killed = true;
    // Not inside a running callback: advance() checks the flag after each one and returns.
    if (!_inCallback) _onUpdate = _onStart = _onComplete = nullptr;
}

void Tween::apply(double progress) {
    if (!_target || !_target->tweenable()) return;
    const bool last = progress >= 1;
    const double eased = last ? 1 : _ease(progress);
    for (auto& t : _tracks) _target->setProperty(t.name, last ? t.end : t.start + (t.end - t.start) * eased);
}

void Tween::call(std::function<void()>& fn) {
    _inCallback = true;
    fn();
    _inCallback = false;
    if (_killed) _onUpdate = _onStart = _onComplete = nullptr;
}

bool Tween::advance(double seconds) {
    if (finished()) return true;
    _elapsed += _clock == Clock::Frames ? 1.0 : std::max(0.0, seconds);
    // Done on the first step at which the whole length (at least one step) has passed.
    const double total = _delay + _duration;
    const bool done = _clock == Clock::Frames ? _elapsed >= std::max(total, 1.0) - kSlack
                                              : _elapsed >= total - kSlack;
    if (!_started && (_elapsed >= _delay - kSlack || done)) {
        _started = true;
        if (_target)
            for (auto& t : _tracks) t.start = _target->getProperty(t.name).value_or(t.end);
        if (_onStart) call(_onStart);
        if (_killed) return true;
    }
    if (!_started) return false;
    double progress = 1;
    if (!done) progress = _duration > 0 ? std::clamp((_elapsed - _delay) / _duration, 0.0, 1.0) : 1.0;
    apply(progress);
    if (_onUpdate) call(_onUpdate);
    if (_killed) return true;
    if (done) {
        _complete = true;
        if (_onComplete) {
            auto fn = std::move(_onComplete);  // the callback may drop the last reference to us
            _onComplete = nullptr;
            fn();
        }
        return true;
    }
    return false;
}

}  // namespace tween
