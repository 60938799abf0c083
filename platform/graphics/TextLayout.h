// Lays a text out in a box: wrapping, alignment, vertical centring, upper case, shrink-to-fit.
// The result is glyph quads in the box's own design-space coordinates.
#pragma once

#include <string>
#include <vector>

#include "graphics/FontRegistry.h"

namespace graphics {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextFormat {
    std::string family;
    float size = 12;        // design units
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool upperCase = false;
    bool autoScale = false;  // shrink the size until the text fits the box
    bool wordWrap = true;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // design units inside the box
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;                          // glyph cache page
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    float size = 0;           // the size used (smaller than asked when shrunk to fit)
    int lines = 0;
    float width = 0, height = 0;  // of the laid-out text, design units
};

class TextLayout {
public:
    // Flash-like gutter between the box edge and the text, design units.
    static constexpr float kGutter = 2;
    // `contentScale` 0 takes the registry's (the GPU's); the native layer passes its own.
    static TextLayoutResult layout(FontRegistry& fonts, const std::string& text, float boxWidth, float boxHeight,
                                   const TextFormat& format, float contentScale = 0);
};

}  // namespace graphics
