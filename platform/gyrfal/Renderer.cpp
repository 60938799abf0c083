// The letterbox fit shared by every renderer and by input mapping.
#include "gyrfal/Renderer.h"

#include <algorithm>

namespace gyrfal {

FrameInfo fitDesign(int drawableWidth, int drawableHeight, float designWidth, float designHeight) {
    FrameInfo f;
    f.drawableWidth = drawableWidth;
    f.drawableHeight = drawableHeight;
    if (drawableWidth <= 0 || drawableHeight <= 0 || designWidth <= 0 || designHeight <= 0) return f;
    const float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    f.scale = std::min(w / designWidth, h / designHeight);
    // Whole pixels for the offset keep texel edges where the art expects them.
    f.offsetX = static_cast<float>(static_cast<int>((w - designWidth * f.scale) / 2));
    f.offsetY = static_cast<float>(static_cast<int>((h - designHeight * f.scale) / 2));
    return f;
}

}  // namespace gyrfal
