// A call made once its delay (seconds of the frame clock) has passed.
#pragma once

#include <functional>
#include <memory>

#include "gyrfal/Animatable.h"

namespace gyrfal {

class DelayedCall : public Animatable {
public:
    static std::shared_ptr<DelayedCall> create(std::function<void()> fn, double seconds) {
        return std::shared_ptr<DelayedCall>(new DelayedCall(std::move(fn), seconds));
    }

    void advanceTime(double seconds) override;
    bool animationFinished() const override { return _done; }
    // It will not be called; the clock drops it.
    void cancel() { _done = true; _fn = nullptr; }
    bool cancelled() const { return _done && !_called; }
    double totalTime() const { return _total; }
    double currentTime() const { return _current; }

private:
    DelayedCall(std::function<void()> fn, double seconds) : _fn(std::move(fn)), _total(seconds) {}
    std::function<void()> _fn;
    double _total, _current = 0;
    bool _done = false, _called = false;
};

}  // namespace gyrfal
