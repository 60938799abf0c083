// The letterbox fit as the renderer's frame description.
#include "gyrfal/Renderer.h"

#include "gyrfal/Viewport.h"

namespace gyrfal {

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

}  // namespace gyrfal
