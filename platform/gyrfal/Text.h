// The fonts, glyph pages and text layout that text fields draw with: the shared ones of
// platform/graphics (the native layer lays its texts out with them too), under the display
// framework's names.
#pragma once

#include "graphics/FontRegistry.h"
#include "graphics/TextLayout.h"

namespace gyrfal {
using graphics::FontFace;
using graphics::FontRegistry;
using graphics::Glyph;
using graphics::GlyphCache;
using graphics::GlyphQuad;
using graphics::HAlign;
using graphics::TextFormat;
using graphics::TextLayout;
using graphics::TextLayoutResult;
using graphics::VAlign;
}  // namespace gyrfal
