// The fit of a design space into an area of device pixels, shared by the facade's viewport
// and the older helpers of the runtime-kind class.
#pragma once

#include "framework/host/FrameworkHost.h"
#include "framework/host/GyrfalHost.h"

namespace framework {

// The design space (designWidth x designHeight) scaled to fit `width` x `height` and centred,
// unrounded. `fill` fills the area and crops the design; otherwise the whole design shows with
// bars. Empty when any size is not positive (a window minimised to nothing, a stage not laid
// out yet).
ViewRect fitDesign(double designWidth, double designHeight, double width, double height, bool fill);

// The area the design is fitted into. A screen that turns to the application's orientation
// (a phone's) is taken with its longer side across (landscape) or upright (portrait), whichever
// way it reports itself; one that does not turn (a desktop window, a page's area) is taken as
// it stands, since the picture is drawn into it as it stands.
PixelSize laidOut(const PixelSize& size, bool landscape, bool turns);

// Whether a full screen is an iPad's: its shorter side 768 or 1536 pixels.
bool iPadScreen(const PixelSize& screen);

}  // namespace framework
