// Touch lookups of the touch event.
#include "gyrfal/TouchEvent.h"

namespace gyrfal {

namespace {
// In the phase asked for (any when none) and over `target` or one of its children (anywhere
// when none).
bool matches(const Touch& t, const DisplayObject* target, std::optional<TouchPhase> phase) {
    if (phase && t.phase != *phase) return false;
    if (!target) return true;
    auto hit = t.target.lock();
    return hit && target->isAncestorOf(hit.get());
}
}  // namespace

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (auto& t : _touches)
        if (matches(t, target, phase)) out.push_back(&t);
    return out;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (auto& t : _touches)
        if (matches(t, target, phase)) return &t;
    return nullptr;
}

}  // namespace gyrfal
