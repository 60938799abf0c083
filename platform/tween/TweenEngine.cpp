// Stepping and killing the library's tweens.
#include "tween/TweenEngine.h"

#include <algorithm>
#include <exception>

namespace tween {

std::shared_ptr<Tween> TweenEngine::to(std::shared_ptr<Tweenable> target, double duration, Tween::Clock clock) {
    auto t = std::make_shared<Tween>(std::move(target), duration, clock);
    add(t);
    return t;
}

void TweenEngine::add(std::shared_ptr<Tween> tween) {
    if (tween && !tween->finished()) _tweens.push_back({std::move(tween), _frame});
}

void TweenEngine::killTweensOf(const Tweenable* target) {
    for (auto& e : _tweens)
        if (e.tween->target().get() == target) e.tween->kill();
}

void TweenEngine::killOwner(const void* owner) {
    for (auto& e : _tweens)
        if (owner && e.tween->owner() == owner) e.tween->kill();
}

bool TweenEngine::isTweening(const Tweenable* target) const {
    for (auto& e : _tweens)
        if (!e.tween->finished() && e.tween->target().get() == target) return true;
    return false;
}

std::size_t TweenEngine::numTweens() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& e) { return !e.tween->finished(); }));
}

void TweenEngine::tick(double seconds) {
    // Only the tweens present when the tick began take part; each is checked for a kill right
    // before its step, so a callback that kills a later tween stops it at once.
    const std::size_t count = _tweens.size();
    std::exception_ptr failure;
    for (std::size_t i = 0; i < count; ++i) {
        auto t = _tweens[i].tween;
        if (_tweens[i].added < _frame && !t->finished()) {
            try {
                t->advance(seconds);
            } catch (...) {
                t->kill();  // a failing callback ends its tween; the others go on
                if (!failure) failure = std::current_exception();
            }
        }
    }
    std::erase_if(_tweens, [](const Entry& e) { return e.tween->finished(); });
    if (failure) std::rethrow_exception(failure);  // the caller logs it
}

}  // namespace tween
