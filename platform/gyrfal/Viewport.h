// Where the design space (1024 x 768) lands in the drawable: the largest uniform scale that
// fits, centred, with bars on the two other sides (letterboxing).
#pragma once

#include "gyrfal/Geometry.h"
#include "gyrfal/Renderer.h"

namespace gyrfal {

struct Viewport {
    float offsetX = 0, offsetY = 0;  // drawable pixels
    float scale = 1;                 // drawable pixels per design pixel (the content scale)

    static Viewport fit(int drawableWidth, int drawableHeight, int designWidth = 1024, int designHeight = 768);
    // The design space shown in `rect` (drawable pixels; it may reach outside the drawable).
    static Viewport ofRect(const Rectangle& rect, int designWidth = 1024);
    // The rectangle the design space covers, in drawable pixels.
    Rectangle rect(int designWidth = 1024, int designHeight = 768) const {
        return {offsetX, offsetY, static_cast<float>(designWidth) * scale, static_cast<float>(designHeight) * scale};
    }

    // Window pixels (as input arrives) to design space and back; the window and the drawable
    // may differ on high-density screens.
    Point windowToDesign(float wx, float wy, int windowW, int windowH, int drawableW, int drawableH) const;
    Point designToWindow(float dx, float dy, int windowW, int windowH, int drawableW, int drawableH) const;
};

}  // namespace gyrfal
