// A display-framework tween: a library tween in seconds that the frame clock advances.
#pragma once

#include <memory>

#include "gyrfal/Animatable.h"
#include "tween/Tween.h"

namespace gyrfal {

class Tween : public tween::Tween, public Animatable {
public:
    // `transition` is an easing name; the framework's default is "linear".
    static std::shared_ptr<Tween> create(std::shared_ptr<tween::Tweenable> target, double seconds,
                                         const std::string& transition = "linear") {
        return std::shared_ptr<Tween>(new Tween(std::move(target), seconds, transition));
    }

    Tween& moveTo(double x, double y) { animate("x", x); animate("y", y); return *this; }
    Tween& scaleTo(double s) { animate("scaleX", s); animate("scaleY", s); return *this; }
    Tween& fadeTo(double a) { animate("alpha", a); return *this; }

    void advanceTime(double seconds) override { advance(seconds); }
    bool animationFinished() const override { return finished(); }

private:
    Tween(std::shared_ptr<tween::Tweenable> target, double seconds, const std::string& transition)
        : tween::Tween(std::move(target), seconds, Clock::Seconds) {
        setEase(transition.empty() ? std::string("linear") : transition);
    }
};

}  // namespace gyrfal
