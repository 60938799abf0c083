// Touch lookups of the touch event.
#include "gyrfal/TouchEvent.h"

namespace gyrfal {

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (auto& t : _touches) {
        if (phase && t.phase != *phase) continue;
        auto hit = t.target.lock();
        if (!target || (hit && target->isAncestorOf(hit.get()))) out.push_back(&t);
    }
    return out;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (auto& t : _touches) {
        if (phase && t.phase != *phase) continue;
        auto hit = t.target.lock();
        if (!target || (hit && target->isAncestorOf(hit.get()))) return &t;
    }
    return nullptr;
}

}  // namespace gyrfal
