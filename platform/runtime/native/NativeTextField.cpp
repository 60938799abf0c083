// Native text drawn from the glyph pages at the scale the picture shows it at.
#include "runtime/native/NativeTextField.h"

#include <cmath>

#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

void NativeTextField::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    graphics::FontRegistry* fonts = r.fonts();
    if (!fonts || text.empty()) return;
    graphics::TextFormat f;
    f.family = format.font;
    f.size = format.size;
    f.bold = format.bold;
    f.hAlign = format.align;
    f.vAlign = graphics::VAlign::Top;
    f.wordWrap = wordWrap;
    // Glyphs at the pixel size the picture shows them at, so they stay crisp when scaled.
    const float scale = std::max(0.05f, std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
    const auto layout = graphics::TextLayout::layout(*fonts, text, boxWidth, boxHeight, f, scale);
    const int page = graphics::GlyphCache::kPageSize;
    for (const auto& q : layout.glyphs) {
        const std::uint8_t* px = fonts->glyphs().pagePixels(q.page);
        const Rectangle region{q.u0 * page, q.v0 * page, (q.u1 - q.u0) * page, (q.v1 - q.v0) * page};
        // Texels to the glyph's box in the field, then to the picture.
        const float sx = (q.x1 - q.x0) / region.width, sy = (q.y1 - q.y0) / region.height;
        const Matrix local{sx, 0, 0, sy, q.x0, q.y0};
        r.drawPixels(px, page, page, region, local.then(m), alpha, true, format.color);
    }
}

}  // namespace runtime
