// Touch and removal checks of the custom controls.
#include "screens/elements/ControlEvents.h"

#include <algorithm>

#include "settings/GV.h"

// Filters the events of the custom controls: one check passes on only a touch that has just begun,
// the other looks a control's name up in the global kept list.
gyrfal::TouchEvent* ControlEvents::began(runtime::Event& e) {
    auto* touchEvent = dynamic_cast<gyrfal::TouchEvent*>(&e);
    if (!touchEvent || touchEvent->touches().empty()) return nullptr;
    return touchEvent->touches().front().phase == gyrfal::TouchPhase::Began ? touchEvent : nullptr;
}

bool ControlEvents::kept(const gyrfal::DisplayObject& control) {
    const auto& names = GV::_vecSavedCashingTextures;
    return std::find(names.begin(), names.end(), control.name()) != names.end();
}
