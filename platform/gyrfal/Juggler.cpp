// Frame-clock bookkeeping: snapshots per advance, immediate removal, owner tags.
#include "gyrfal/Juggler.h"

#include <algorithm>
#include <utility>

#include "runtime/Guard.h"

namespace gyrfal {

namespace {
// Steps a list of animations by each frame's seconds and drops those that finish or are removed.
// The list and the copy that an advance walks share their entries, so clearing an entry's alive
// flag stops it in a walk already under way, while erasing it only tidies the list. Removal
// therefore has to clear the flag first. The copy also keeps a removed object in memory until the
// walk ends, even when it removes itself.
constexpr double kSlack = 1e-9;  // same tolerance as the tweens: 60 steps of 1/60 s make 1 s
}

void DelayedCall::advanceTime(double seconds) {
    if (_done) return;
    _current += seconds;
    if (_current >= _total - kSlack) {
        _done = _called = true;
        // The flags are set and the function moved out before the call, so a callback that steps
        // this object again cannot fire it twice, and its captures are freed once it returns.
        auto fn = std::move(_fn);
        _fn = nullptr;
        if (fn) fn();
    }
}

void Juggler::add(const std::shared_ptr<Animatable>& object, const void* owner) {
    // Adding the juggler to itself would recurse without end. An object already present keeps its
    // first owner tag.
    if (!object || object.get() == this || contains(object.get())) return;
    auto e = std::make_shared<Entry>();
    e->object = object;
    e->owner = owner;
    _entries.push_back(std::move(e));
}

void Juggler::remove(const Animatable* object) {
    for (auto& e : _entries)
        if (e->object.get() == object) e->alive = false;
    std::erase_if(_entries, [](auto& e) { return !e->alive; });
}

bool Juggler::contains(const Animatable* object) const {
    for (auto& e : _entries)
        if (e->alive && e->object.get() == object) return true;
    return false;
}

void Juggler::removeByOwner(const void* owner) {
    if (!owner) return;
    for (auto& e : _entries)
        if (e->owner == owner) e->alive = false;
    std::erase_if(_entries, [](auto& e) { return !e->alive; });
}

void Juggler::removeTweens(const tween::Tweenable* target) {
    for (auto& e : _entries)
        if (auto* t = dynamic_cast<Tween*>(e->object.get()); t && t->target().get() == target) e->alive = false;
    std::erase_if(_entries, [](auto& e) { return !e->alive; });
}

bool Juggler::containsTweens(const tween::Tweenable* target) const {
    for (auto& e : _entries)
        if (auto* t = dynamic_cast<Tween*>(e->object.get()); e->alive && t && t->target().get() == target) return true;
    return false;
}

void Juggler::purge() {
    for (auto& e : _entries) e->alive = false;
    _entries.clear();
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<tween::Tweenable> target, double seconds,
                                      const std::string& transition, const void* owner) {
    auto t = Tween::create(std::move(target), seconds, transition);
    t->setOwner(owner);
    add(t, owner);
    return t;
}

std::shared_ptr<DelayedCall> Juggler::delayedCallOwned(const void* owner, std::function<void()> fn, double seconds) {
    auto call = DelayedCall::create(std::move(fn), seconds);
    add(call, owner);
    return call;
}

void Juggler::advanceTime(double seconds) {
    // Raised before the walk, so callbacks read the time at the end of this step.
    _elapsed += seconds;
    // Animations may add or remove others while they run: walk a copy. Its storage is kept
    // from frame to frame; a nested call meanwhile finds none and makes its own.
    auto snapshot = std::exchange(_scratch, {});
    snapshot.assign(_entries.begin(), _entries.end());
    for (auto& e : snapshot) {
        if (!e->alive) continue;
        runtime::guard("Juggler: an animation", [&] { e->object->advanceTime(seconds); });
        if (e->alive && e->object->animationFinished()) e->alive = false;
    }
    // Clearing releases the entries now but keeps the vector's capacity for the next frame.
    snapshot.clear();
    _scratch = std::move(snapshot);
    // Asking animationFinished again also catches an object that a later callback in the walk
    // brought to its end.
    std::erase_if(_entries, [](auto& e) { return !e->alive || e->object->animationFinished(); });
}

std::size_t Juggler::numObjects() const { return _entries.size(); }

std::size_t Juggler::numObjectsOf(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [owner](auto& e) { return e->alive && e->owner == owner; }));
}

}  // namespace gyrfal
