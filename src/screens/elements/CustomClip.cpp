// The custom clip: optional press handler with its sound first, self-disposal on removal.
#include "screens/elements/CustomClip.h"

#include <algorithm>

#include "settings/GV.h"
#include "singletons/SOUND_MANAGER.h"

// Makes a clip that listens for its own removal from the start, but for touches only once
// setFunc() gets a non-empty handler. `_touchOn` records whether the touch listener is on, so
// setFunc() and onRemoved() add and remove it in step. One null frame is enough for create() to
// return null.
std::shared_ptr<CustomClip> CustomClip::create(std::vector<std::shared_ptr<gyrfal::Texture>> frames, float fps) {
    if (frames.empty()) return nullptr;
    for (auto& f : frames)
        if (!f) return nullptr;
    std::shared_ptr<CustomClip> c(new CustomClip(std::move(frames), fps));
    c->listenRemoval();
    return c;
}

CustomClip::CustomClip(std::vector<std::shared_ptr<gyrfal::Texture>> frames, float fps)
    : gyrfal::MovieClip(std::move(frames), fps) {}

void CustomClip::listenRemoval() { addEventListener(gyrfal::events::Removed, this, &CustomClip::onRemoved); }

// An empty handler leaves an existing listener in place; onTouch() then returns at its `_func`
// test.
void CustomClip::setFunc(TouchHandler f) {
    _func = std::move(f);
    if (_func && !_touchOn) {
        _touchOn = true;
        addEventListener(gyrfal::events::Touch, this, &CustomClip::onTouch);
    }
}

void CustomClip::onTouch(runtime::Event& e) {
    auto* touchEvent = dynamic_cast<gyrfal::TouchEvent*>(&e);
    if (!touchEvent || touchEvent->touches().empty()) return;
    if (touchEvent->touches().front().phase != gyrfal::TouchPhase::Began || !_func) return;
    // Holds the clip until the end of the call, since the handler may drop the last other
    // reference.
    auto keep = shared_from_this();
    SOUND_MANAGER::instance().soundPlay(name());
    auto handler = _func;
    handler(*touchEvent);
}

void CustomClip::onRemoved(runtime::Event& e) {
    if (e.target() != this) return;
    removeEventListener(gyrfal::events::Removed, this, &CustomClip::onRemoved);
    if (_touchOn) removeEventListener(gyrfal::events::Touch, this, &CustomClip::onTouch);
    // Lets a later setFunc() add the touch listener again.
    _touchOn = false;
    const auto& kept = GV::_vecSavedCashingTextures;
    if (std::find(kept.begin(), kept.end(), name()) != kept.end()) return;
    dispose();
}
