// The letterbox fit as the renderer's frame description.
#include "gyrfal/Renderer.h"

#include <cmath>

#include "gyrfal/Viewport.h"

namespace gyrfal {

// Describes how the design space sits in a drawable, and turns that description back into whole
// pixels. fitDesign takes scale and offsets from Viewport and leaves the colours at their
// defaults; designArea reads the resulting frame.
FrameInfo fitDesign(int drawableWidth, int drawableHeight, float designWidth, float designHeight) {
    FrameInfo f;
    f.drawableWidth = drawableWidth;
    f.drawableHeight = drawableHeight;
    const Viewport v = Viewport::fit(drawableWidth, drawableHeight, static_cast<int>(designWidth),
                                     static_cast<int>(designHeight));
    f.offsetX = v.offsetX;
    f.offsetY = v.offsetY;
    f.scale = v.scale;
    f.designWidth = designWidth;
    f.designHeight = designHeight;
    return f;
}

DesignArea designArea(const FrameInfo& frame) {
    // Offsets are cut towards zero while sizes are rounded: 10.7 becomes 10, but 537.6 becomes
    // 538.
    return {static_cast<int>(frame.offsetX), static_cast<int>(frame.offsetY),
            static_cast<int>(std::lround(frame.designWidth * frame.scale)),
            static_cast<int>(std::lround(frame.designHeight * frame.scale))};
}

}  // namespace gyrfal
