// Frame-counted delays.
#include "runtime/FrameDelays.h"

#include <algorithm>

#include "runtime/Guard.h"

namespace runtime {

// Holds calls until enough frames have passed since they were added. Each entry shares its
// cancelled flag with the handle given out, and running or cancelling an entry sets that flag
// before the entry is erased.
FrameDelays::Handle FrameDelays::add(std::function<void()> fn, double frames, const void* owner) {
    auto p = std::make_shared<Pending>();
    p->fn = std::move(fn);
    // At least one frame, so a delay of 0 still waits for _frame to advance.
    p->frames = std::max(frames, 1.0);
    p->stamp = _frame;
    p->owner = owner;
    p->cancelled = std::make_shared<bool>(false);
    _pending.push_back(p);
    return Handle{p->cancelled};
}

void FrameDelays::run() {
    // A delayed call may add or cancel others, so the loop walks a copy; the shared flags still
    // stop entries cancelled on the way.
    auto snapshot = _pending;
    for (auto& p : snapshot) {
        if (*p->cancelled) continue;
        // Stamped at 10 with 2.5 frames, a call waits at 12 and runs at 13; the small term absorbs
        // rounding.
        if (static_cast<double>(_frame - p->stamp) + 1e-9 < p->frames) continue;
        *p->cancelled = true;  // done: never again, also if the call throws
        if (p->fn) {
            auto fn = std::move(p->fn);
            guard("FrameDelays: a delayed call", fn);
        }
    }
    std::erase_if(_pending, [](auto& p) { return *p->cancelled; });
}

void FrameDelays::cancelOwner(const void* owner) {
    if (!owner) return;
    for (auto& p : _pending)
        if (p->owner == owner) *p->cancelled = true;
    std::erase_if(_pending, [](auto& p) { return *p->cancelled; });
}

}  // namespace runtime
