// Lays out again only when the text, the format, the box or the content scale changed.
#include "gyrfal/TextField.h"

#include "gyrfal/Painter.h"
#include "gyrfal/Texture.h"

#include <cmath>

namespace gyrfal {

namespace {

// A glyph page's texture, kept on the page so that it goes when the page goes.
struct PageTexture {
    ContextTexture texture;
    ~PageTexture() { texture.release(); }
};

// The page's texture in `renderer` (whose context is `generation`): made whole when there is
// none for that context, else given the rows the page gained since the last upload.
TextureId pageTexture(GlyphCache& glyphs, int page, const std::shared_ptr<Renderer>& renderer, int generation) {
    auto* slot = glyphs.attachment(page);
    if (!slot || !renderer) return 0;
    if (!*slot) *slot = std::make_shared<PageTexture>();
    ContextTexture& t = static_cast<PageTexture*>(slot->get())->texture;
    const std::uint8_t* pixels = glyphs.pagePixels(page);
    constexpr int size = GlyphCache::kPageSize;
    if (!t.current(renderer, generation)) {
        t.replace(renderer->createTexture(size, size, pixels), renderer, generation);
        glyphs.takeChangedRows(page);
    } else if (auto rows = glyphs.takeChangedRows(page)) {
        renderer->updateTextureRows(t.id, size, size, pixels, rows->first, rows->second);
    }
    return t.id;
}

}  // namespace

std::shared_ptr<TextField> TextField::create(float width, float height, std::string text, std::string fontName,
                                             float fontSize, unsigned color, bool bold) {
    TextFormat f;
    f.family = std::move(fontName);
    f.size = fontSize;
    f.bold = bold;
    return std::shared_ptr<TextField>(new TextField(width, height, std::move(text), std::move(f), color));
}

TextField::TextField(float width, float height, std::string text, TextFormat format, unsigned color)
    : _text(std::move(text)), _format(std::move(format)), _color(color), _boxWidth(std::max(0.0f, width)),
      _boxHeight(std::max(0.0f, height)) {}

void TextField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    invalidate();
}
void TextField::setFontName(std::string family) {
    _format.family = std::move(family);
    invalidate();
}
void TextField::setFontSize(float size) {
    _format.size = size;
    invalidate();
}
void TextField::setBold(bool bold) {
    _format.bold = bold;
    invalidate();
}
void TextField::setHAlign(HAlign a) {
    _format.hAlign = a;
    invalidate();
}
void TextField::setVAlign(VAlign a) {
    _format.vAlign = a;
    invalidate();
}
void TextField::setUpperCase(bool on) {
    _format.upperCase = on;
    invalidate();
}
void TextField::setAutoScale(bool on) {
    _format.autoScale = on;
    invalidate();
}
void TextField::setWordWrap(bool on) {
    _format.wordWrap = on;
    invalidate();
}
void TextField::setBoxSize(float width, float height) {
    _boxWidth = std::max(0.0f, width);
    _boxHeight = std::max(0.0f, height);
    invalidate();
}

const TextLayoutResult& TextField::layout(FontRegistry& fonts) {
    // A new content scale clears the glyph cache, so its generation tells of that too.
    if (_dirty || _laidOutWith != &fonts || _laidOutGlyphs != fonts.glyphs().generation()) {
        _layout = TextLayout::layout(fonts, _text, _boxWidth, _boxHeight, _format);
        _laidOutWith = &fonts;
        _laidOutGlyphs = fonts.glyphs().generation();
        _dirty = false;
    }
    return _layout;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transform({0, 0, _boxWidth, _boxHeight});
}

void TextField::render(Painter& painter) {
    FontRegistry* fonts = painter.fonts();
    if (!fonts || _text.empty()) return;
    const TextLayoutResult& l = layout(*fonts);
    // An unscaled, unrotated field lands on whole drawable pixels, so its glyphs stay sharp.
    auto& m = painter.state().matrix;
    const float s = fonts->contentScale();
    if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && s > 0) {
        m.tx = std::round(m.tx * s) / s;
        m.ty = std::round(m.ty * s) / s;
    }
    int page = -1;
    TextureId id = 0;
    for (const GlyphQuad& q : l.glyphs) {
        if (q.page != page) {
            page = q.page;
            id = pageTexture(fonts->glyphs(), page, painter.sharedRenderer(), painter.generation());
        }
        painter.drawRect({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.u0, q.v0, q.u1, q.v1, id, _color);
    }
}

}  // namespace gyrfal
