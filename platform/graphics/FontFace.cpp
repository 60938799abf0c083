// stb_truetype behind a small face object; the implementation is compiled in StbImpl.cpp.
#include "graphics/FontFace.h"

#include <stb/stb_truetype.h>

#include <cmath>

namespace graphics {

// Reads metrics and glyph bitmaps from one TrueType font held in memory. fromBytes returns a face
// only after stb_truetype has accepted the data, so the other methods use _info without a check.
// The vertical metrics are kept in font units, and scaleFor turns them into pixels for whatever
// size is asked.
struct FontFace::Info {
    stbtt_fontinfo font;
    int ascent = 0, descent = 0, lineGap = 0;
};

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::fromBytes(std::string family, std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 12) return nullptr;
    std::shared_ptr<FontFace> f(new FontFace());
    f->_family = std::move(family);
    // stbtt_fontinfo points into these bytes and does not copy them, so they move into the face
    // before stbtt_InitFont and must stay unchanged while it lives.
    f->_bytes = std::move(bytes);
    f->_info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(f->_bytes.data(), 0);
    if (offset < 0 || static_cast<std::size_t>(offset) >= f->_bytes.size()) return nullptr;
    if (!stbtt_InitFont(&f->_info->font, f->_bytes.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&f->_info->font, &f->_info->ascent, &f->_info->descent, &f->_info->lineGap);
    if (f->_info->ascent - f->_info->descent <= 0) return nullptr;
    return f;
}

// With 1000 units to the em, size 20 gives 0.02, so an advance of 500 units is 10 pixels.
float FontFace::scaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&_info->font, size); }
float FontFace::ascent(float size) const { return static_cast<float>(_info->ascent) * scaleFor(size); }
// stb_truetype gives a descent below the baseline as a negative number; the minus turns it
// positive.
float FontFace::descent(float size) const { return -static_cast<float>(_info->descent) * scaleFor(size); }
float FontFace::lineGap(float size) const { return static_cast<float>(_info->lineGap) * scaleFor(size); }
bool FontFace::hasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&_info->font, static_cast<int>(c)) != 0; }

float FontFace::advance(char32_t c, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&_info->font, static_cast<int>(c), &adv, &lsb);
    return static_cast<float>(adv) * scaleFor(size);
}

float FontFace::kerning(char32_t a, char32_t b, float size) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(a), static_cast<int>(b))) *
           scaleFor(size);
}

void FontFace::rasterise(char32_t c, float size, std::vector<std::uint8_t>& coverage, int& width, int& height,
                         int& offsetX, int& offsetY) const {
    const float s = scaleFor(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&_info->font, static_cast<int>(c), s, s, &x0, &y0, &x1, &y1);
    width = std::max(0, x1 - x0);
    height = std::max(0, y1 - y0);
    offsetX = x0;
    // y grows downwards from the baseline, so a glyph standing on it has a negative offset.
    offsetY = y0;
    // A space has an empty box, which leaves coverage empty.
    coverage.assign(static_cast<std::size_t>(width) * height, 0);
    if (width > 0 && height > 0)
        stbtt_MakeCodepointBitmap(&_info->font, coverage.data(), width, height, width, s, s, static_cast<int>(c));
}

}  // namespace graphics
