// The frame clock: advances clips, display tweens, delayed calls and particle systems by the
// seconds of each GPU frame. Objects added during an advance start with the next one; removal
// acts at once, also from inside an object's own callback.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gyrfal/Animatable.h"
#include "gyrfal/DelayedCall.h"
#include "gyrfal/Tween.h"

namespace gyrfal {

class Juggler : public Animatable {
public:
    static std::shared_ptr<Juggler> create() { return std::make_shared<Juggler>(); }

    // Adding an object already on the clock does nothing. `owner` tags it for removeByOwner.
    void add(const std::shared_ptr<Animatable>& object, const void* owner = nullptr);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Every object of that owner (a battle's scope).
    void removeByOwner(const void* owner);
    // Every tween whose target is `target`.
    void removeTweens(const tween::Tweenable* target);
    bool containsTweens(const tween::Tweenable* target) const;
    // Everything, at once.
    void purge();

    // A display tween of `target`, started on the next frame.
    std::shared_ptr<Tween> tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                 const std::string& transition = "linear", const void* owner = nullptr);
    // Calls fn(args...) after `seconds`; the arguments are copied now. Cancel through the answer.
    template <class F, class... A>
    std::shared_ptr<DelayedCall> delayedCall(F fn, double seconds, A... args) {
        auto call = DelayedCall::create([fn, args...]() mutable { fn(args...); }, seconds);
        add(call);
        return call;
    }
    std::shared_ptr<DelayedCall> delayedCallOwned(const void* owner, std::function<void()> fn, double seconds);

    void advanceTime(double seconds) override;
    double elapsedTime() const { return _elapsed; }
    std::size_t numObjects() const;
    // Objects on the clock that carry the owner's tag.
    std::size_t numObjectsOf(const void* owner) const;

private:
    struct Entry {
        std::shared_ptr<Animatable> object;
        const void* owner = nullptr;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    std::vector<std::shared_ptr<Entry>> _scratch;  // advanceTime's copy of _entries
    double _elapsed = 0;
};

}  // namespace gyrfal
