// What the custom controls share in their event handling: the touch that fires them and the
// removal that disposes them.
#pragma once

#include "gyrfal/DisplayObject.h"
#include "gyrfal/TouchEvent.h"

class ControlEvents {
public:
    // The event as a touch event when its first touch has just begun; null otherwise.
    static gyrfal::TouchEvent* began(runtime::Event& e);
    // Whether the control's name is among the global state's kept names (then its removal
    // does not dispose it).
    static bool kept(const gyrfal::DisplayObject& control);
};
