// The armies' owner-tagged, remembered entries on the frame clock.
#include "game/fabrics/ArmyClock.h"

#include <algorithm>

// Puts the armies' entries on a borrowed juggler under the battle's tag and keeps weak references
// to them, so that close can stop them all. Adding goes through the private juggler(), which
// answers null after close, while removing and querying lock _juggler directly and so still work
// on a closed clock.
ArmyClock::ArmyClock(std::weak_ptr<gyrfal::Juggler> juggler, const void* owner)
    : _juggler(std::move(juggler)), _owner(owner) {}

std::shared_ptr<gyrfal::Juggler> ArmyClock::juggler() const { return _closed ? nullptr : _juggler.lock(); }

void ArmyClock::remember(const std::shared_ptr<gyrfal::Animatable>& object) {
    // Finished calls and tweens leave the juggler and expire here; drop them as we go.
    std::erase_if(_items, [](const auto& w) { return w.expired(); });
    // A weak reference: the entry's lifetime stays with the juggler and whoever else holds it.
    _items.push_back(object);
}

void ArmyClock::add(const std::shared_ptr<gyrfal::Animatable>& object) {
    auto j = juggler();
    if (!j || !object) return;
    j->add(object, _owner);
    remember(object);
}

std::shared_ptr<gyrfal::DelayedCall> ArmyClock::delayedCall(std::function<void()> fn, double seconds) {
    auto j = juggler();
    if (!j) return nullptr;
    auto call = j->delayedCallOwned(_owner, std::move(fn), seconds);
    remember(call);
    return call;
}

std::shared_ptr<gyrfal::Tween> ArmyClock::tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                                const std::string& transition) {
    auto j = juggler();
    if (!j) return nullptr;
    auto t = j->tween(std::move(target), seconds, transition, _owner);
    remember(t);
    return t;
}

void ArmyClock::remove(const gyrfal::Animatable* object) {
    if (auto j = _juggler.lock()) j->remove(object);
}

void ArmyClock::removeTweens(const tween::Tweenable* target) {
    if (auto j = _juggler.lock()) j->removeTweens(target);
}

bool ArmyClock::contains(const gyrfal::Animatable* object) const {
    auto j = _juggler.lock();
    return j && j->contains(object);
}

void ArmyClock::close() {
    // Set before the loop: an entry added during teardown would otherwise grow _items while it is
    // being walked.
    _closed = true;
    // The member is locked directly because juggler() answers null from here on.
    auto j = _juggler.lock();
    for (auto& w : _items)
        if (auto o = w.lock()) {
            // Let go of what their callbacks hold, too.
            if (auto* call = dynamic_cast<gyrfal::DelayedCall*>(o.get())) call->cancel();
            if (auto* t = dynamic_cast<gyrfal::Tween*>(o.get())) t->kill();
            // With the juggler gone, calls are still cancelled and tweens still killed above; only
            // this step is skipped.
            if (j) j->remove(o.get());
        }
    _items.clear();
}
