// Owner-tagged frame-clock entries, tracked weakly so finished ones simply fall away.
#include "game/ScopedClock.h"

#include <algorithm>

// Puts tweens, delayed calls and other animatables on a juggler under one owner tag and remembers
// them weakly, so cancelAll and pending deal only with entries made here. Neither the juggler nor
// an entry is kept alive by this object, so each operation locks the juggler first and copes with
// its absence.
ScopedClock::ScopedClock(std::shared_ptr<gyrfal::Juggler> juggler, const void* owner)
    : _juggler(std::move(juggler)), _owner(owner) {}

void ScopedClock::track(const std::shared_ptr<gyrfal::Animatable>& object) {
    auto j = _juggler.lock();
    // An entry goes when its object has expired or has left the juggler, even if someone else
    // still holds it; this keeps the list from growing through a battle.
    std::erase_if(_mine, [&](const std::weak_ptr<gyrfal::Animatable>& w) {
        auto o = w.lock();
        return !o || !j || !j->contains(o.get());
    });
    _mine.push_back(object);
}

std::shared_ptr<gyrfal::Tween> ScopedClock::tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                                  const std::string& transition) {
    auto j = _juggler.lock();
    if (!j) return nullptr;
    auto t = j->tween(std::move(target), seconds, transition, _owner);
    track(t);
    return t;
}

std::shared_ptr<gyrfal::DelayedCall> ScopedClock::delayedCall(std::function<void()> fn, double seconds) {
    auto j = _juggler.lock();
    if (!j) return nullptr;
    auto call = j->delayedCallOwned(_owner, std::move(fn), seconds);
    track(call);
    return call;
}

void ScopedClock::add(const std::shared_ptr<gyrfal::Animatable>& object) {
    auto j = _juggler.lock();
    if (!j || !object) return;
    j->add(object, _owner);
    track(object);
}

void ScopedClock::remove(const gyrfal::Animatable* object) {
    // The weak entry stays in _mine until the next track(), but pending() already ignores it.
    if (auto j = _juggler.lock()) j->remove(object);
}

void ScopedClock::cancelAll() {
    auto j = _juggler.lock();
    // The list is moved out first, so the loop walks a local copy that later additions cannot
    // disturb.
    auto mine = std::move(_mine);
    _mine.clear();
    if (!j) return;
    for (auto& w : mine)
        if (auto o = w.lock()) j->remove(o.get());
}

std::size_t ScopedClock::pending() const {
    auto j = _juggler.lock();
    if (!j) return 0;
    return static_cast<std::size_t>(std::count_if(_mine.begin(), _mine.end(), [&](const auto& w) {
        auto o = w.lock();
        return o && j->contains(o.get());
    }));
}
