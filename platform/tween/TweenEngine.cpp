// Stepping and killing the library's tweens.
#include "tween/TweenEngine.h"

#include <algorithm>

namespace tween {

std::shared_ptr<Tween> TweenEngine::to(std::shared_ptr<Tweenable> target, double duration, Tween::Clock clock) {
    auto t = std::make_shared<Tween>(std::move(target), duration, clock);
    add(t);
    return t;
}

void TweenEngine::add(std::shared_ptr<Tween> tween) {
    if (tween && !tween->finished()) _tweens.push_back(std::move(tween));
}

void TweenEngine::killTweensOf(const Tweenable* target) {
    for (auto& t : _tweens)
        if (t->target().get() == target) t->kill();
}

void TweenEngine::killOwner(const void* owner) {
    for (auto& t : _tweens)
        if (owner && t->owner() == owner) t->kill();
}

void TweenEngine::killAll() {
    for (auto& t : _tweens) t->kill();
}

bool TweenEngine::isTweening(const Tweenable* target) const {
    for (auto& t : _tweens)
        if (!t->finished() && t->target().get() == target) return true;
    return false;
}

std::size_t TweenEngine::numTweens() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return !t->finished(); }));
}

void TweenEngine::tick(double seconds) {
    // Only the tweens present when the tick began take part; each is checked for a kill right
    // before its step, so a callback that kills a later tween stops it at once.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto t = _tweens[i];
        if (!t->finished()) t->advance(seconds);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return t->finished(); });
}

}  // namespace tween
