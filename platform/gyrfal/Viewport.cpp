// Letterbox fitting and the mapping of input points.
#include "gyrfal/Viewport.h"

#include <algorithm>
#include <cmath>

namespace gyrfal {

// For 1920 x 1080 and a 1024 x 768 design the ratios are 1.875 and 1.40625. The smaller wins, so
// the picture is 1440 wide with offsetX 240 and offsetY 0.
Viewport Viewport::fit(int drawableWidth, int drawableHeight, int designWidth, int designHeight) {
    Viewport v;
    // Without a usable size the defaults stay, and scale 1 keeps the division in windowToDesign()
    // valid.
    if (drawableWidth <= 0 || drawableHeight <= 0 || designWidth <= 0 || designHeight <= 0) return v;
    v.scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(designWidth),
                       static_cast<float>(drawableHeight) / static_cast<float>(designHeight));
    // Whole drawable pixels: a fractional offset would blur every texel edge and glyph.
    v.offsetX = std::floor((static_cast<float>(drawableWidth) - static_cast<float>(designWidth) * v.scale) / 2);
    v.offsetY = std::floor((static_cast<float>(drawableHeight) - static_cast<float>(designHeight) * v.scale) / 2);
    return v;
}

Viewport Viewport::ofRect(const Rectangle& rect, int designWidth) {
    Viewport v;
    v.offsetX = rect.x;
    v.offsetY = rect.y;
    // The width alone sets the scale; the height of the rectangle is not consulted.
    if (rect.width > 0 && designWidth > 0) v.scale = rect.width / static_cast<float>(designWidth);
    return v;
}

// With a 960 x 540 window on that 1920 x 1080 drawable, x 480 becomes 960, less 240 is 720, and
// over 1.40625 is 512. Points on the bars are not clamped: x 0 gives about -170.7.
Point Viewport::windowToDesign(float wx, float wy, int windowW, int windowH, int drawableW, int drawableH) const {
    const float rx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
    const float ry = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
    return {(wx * rx - offsetX) / scale, (wy * ry - offsetY) / scale};
}

// Applies the inverse steps in reverse order, so design x 512 returns to window x 480.
Point Viewport::designToWindow(float dx, float dy, int windowW, int windowH, int drawableW, int drawableH) const {
    const float rx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
    const float ry = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
    return {(dx * scale + offsetX) / rx, (dy * scale + offsetY) / ry};
}

}  // namespace gyrfal
