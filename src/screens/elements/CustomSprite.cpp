// The custom sprite: optional press handler, self-disposal with its children on removal.
#include "screens/elements/CustomSprite.h"

#include <algorithm>

#include "runtime/DebugLog.h"
#include "settings/GV.h"

// Makes an empty container that listens for its own removal at once and for touches only after
// setFunc() gets a non-empty handler. A beginning touch runs that handler; removal takes the
// listeners off and disposes the sprite unless its name is kept.
std::shared_ptr<CustomSprite> CustomSprite::create() {
    std::shared_ptr<CustomSprite> s(new CustomSprite());
    s->listenRemoval();
    return s;
}

void CustomSprite::listenRemoval() { addEventListener(gyrfal::events::Removed, this, &CustomSprite::onRemoved); }

void CustomSprite::setFunc(TouchHandler f) {
    _func = std::move(f);
    // Replacing one handler with another only swaps `_func`, so a touch never runs it twice.
    if (_func && !_touchOn) {
        _touchOn = true;
        addEventListener(gyrfal::events::Touch, this, &CustomSprite::onTouch);
    }
}

void CustomSprite::onTouch(runtime::Event& e) {
    auto* touchEvent = dynamic_cast<gyrfal::TouchEvent*>(&e);
    if (!touchEvent || touchEvent->touches().empty()) return;
    if (touchEvent->touches().front().phase != gyrfal::TouchPhase::Began || !_func) return;
    // The handler may remove the sprite or set a new one, so both the sprite and a copy of the
    // handler are held through the call.
    auto keep = shared_from_this();
    auto handler = _func;
    handler(*touchEvent);
}

void CustomSprite::onRemoved(runtime::Event& e) {
    if (e.target() != this) return;
    removeEventListener(gyrfal::events::Removed, this, &CustomSprite::onRemoved);
    if (_touchOn) removeEventListener(gyrfal::events::Touch, this, &CustomSprite::onTouch);
    _touchOn = false;
    const auto& kept = GV::_vecSavedCashingTextures;
    if (std::find(kept.begin(), kept.end(), name()) != kept.end()) return;
    runtime::debugLog("CustomSprite.removeElement(e)");
    dispose();
}
