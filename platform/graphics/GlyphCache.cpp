// Shelf packing of glyphs into 1024 x 1024 pages; bold is a horizontal widening of the outline.
#include "graphics/GlyphCache.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
// Rasterises a glyph on first use and packs it into shared pages, remembering its place for later
// texts. glyph() answers from the map, or else draws the glyph, widens it for bold, asks place()
// for room and copies the coverage into the alpha channel. The drawing side fetches the altered
// rows with takeChangedRows, and clear() drops pages and glyphs together.
constexpr int kPadding = 2;  // keeps bilinear sampling from picking up the neighbour
}


// One pixel per 18 of size, and at least one: 8 gives 1, 36 gives 2.
int GlyphCache::boldWidth(float pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 18.0f))); }

bool GlyphCache::place(int w, int h, int& page, int& x, int& y) {
    // Refused before a page is made; a glyph that passes is sure to fit on an empty one.
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    // The first try uses the last page, the second adds a new one; earlier pages are not searched
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (_pages.empty() || attempt == 1) {
            Page p;
            p.rgba.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
            for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
            _pages.push_back(std::move(p));
        }
        Page& p = _pages.back();
        // A 20 pixel wide glyph at x 1 moves the cursor to 23. Once the next would pass 1024, a
        // new row starts below the tallest glyph of this one.
        if (p.cursorX + w + kPadding > kPageSize) {
            p.cursorX = 1;
            p.cursorY += p.rowHeight + kPadding;
            p.rowHeight = 0;
        }
        if (p.cursorY + h + kPadding <= kPageSize) {
            page = static_cast<int>(_pages.size()) - 1;
            x = p.cursorX;
            y = p.cursorY;
            p.cursorX += w + kPadding;
            p.rowHeight = std::max(p.rowHeight, h);
            return true;
        }
    }
    return false;
}

const Glyph& GlyphCache::glyph(const FontFace& face, float pixelSize, bool bold, char32_t c) {
    // Quarter pixel steps: 12 and 12.1 both give 48 and share the glyph made first.
    const int sizeKey = static_cast<int>(std::lround(pixelSize * 4));
    const Key key{&face, sizeKey, bold, c};
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;

    Glyph g;
    const int extra = bold ? boldWidth(pixelSize) : 0;
    g.advance = face.advance(c, pixelSize) + static_cast<float>(extra);
    std::vector<std::uint8_t> coverage;
    int w = 0, h = 0;
    face.rasterise(c, pixelSize, coverage, w, h, g.offsetX, g.offsetY);
    if (w > 0 && h > 0) {
        if (extra > 0) {
            // Faux bold: each pixel takes the strongest of its `extra` left neighbours.
            const int bw = w + extra;
            std::vector<std::uint8_t> wide(static_cast<std::size_t>(bw) * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < bw; ++x) {
                    std::uint8_t m = 0;
                    // With `extra` 2, a lone pixel of 200 at x 3 spreads to 3, 4 and 5.
                    for (int k = 0; k <= extra; ++k) {
                        const int sx = x - k;
                        if (sx >= 0 && sx < w) m = std::max(m, coverage[static_cast<std::size_t>(y) * w + sx]);
                    }
                    wide[static_cast<std::size_t>(y) * bw + x] = m;
                }
            coverage.swap(wide);
            w = bw;
        }
        int page = 0, px = 0, py = 0;
        if (place(w, h, page, px, py)) {
            Page& p = _pages[page];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    p.rgba[((static_cast<std::size_t>(py) + y) * kPageSize + px + x) * 4 + 3] =
                        coverage[static_cast<std::size_t>(y) * w + x];
            if (!p.dirty) {
                p.dirtyBegin = py;
                p.dirtyEnd = py + h;
            } else {
                // A new page starts dirty over its full height, so this leaves the range whole
                // until it is first taken.
                p.dirtyBegin = std::min(p.dirtyBegin, py);
                p.dirtyEnd = std::max(p.dirtyEnd, py + h);
            }
            p.dirty = true;
            g.page = page;
            g.width = w;
            g.height = h;
            const float inv = 1.0f / kPageSize;
            g.u0 = static_cast<float>(px) * inv;
            g.v0 = static_cast<float>(py) * inv;
            g.u1 = static_cast<float>(px + w) * inv;
            g.v1 = static_cast<float>(py + h) * inv;
        }
    }
    // A glyph that is blank or found no room is stored too, with page -1 and its advance, so it is
    // not rasterised again. The reference holds until clear(), since map entries do not move.
    return _glyphs.emplace(key, g).first->second;
}

std::optional<std::pair<int, int>> GlyphCache::takeChangedRows(int page) {
    if (page < 0 || page >= pages()) return std::nullopt;
    Page& p = _pages[static_cast<std::size_t>(page)];
    if (!p.dirty) return std::nullopt;
    p.dirty = false;
    return std::make_pair(p.dirtyBegin, p.dirtyEnd);
}

void GlyphCache::clear() {
    _pages.clear();
    _glyphs.clear();
    ++_generation;
}

}  // namespace graphics
