// The press handler type of the custom controls: called with the touch event whose current
// target is the control itself (handlers shared by several controls tell them apart by name).
#pragma once

#include <functional>

#include "gyrfal/TouchEvent.h"

using TouchHandler = std::function<void(gyrfal::TouchEvent&)>;
