// Glyph bitmaps of every face and size packed into shared pages, so the texts of a screen share
// one page (one texture where they are drawn on the GPU) and batch together.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/FontFace.h"

namespace graphics {

struct Glyph {
    int page = -1;                       // -1: nothing to draw (a space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;           // pixels
    int offsetX = 0, offsetY = 0;        // from the pen on the baseline, pixels
    float advance = 0;                   // pixels, bold widening included
};

class GlyphCache {
public:
    static constexpr int kPageSize = 1024;

    // `pixelSize` is the size in drawable pixels (design size times the content scale).
    const Glyph& glyph(const FontFace& face, float pixelSize, bool bold, char32_t c);
    // How much wider bold makes a glyph at this size, in pixels.
    static int boldWidth(float pixelSize);

    int pages() const { return static_cast<int>(_pages.size()); }
    // A page's pixels (kPageSize square, white with the coverage in alpha), for CPU drawing.
    const std::uint8_t* pagePixels(int page) const {
        return page >= 0 && page < pages() ? _pages[static_cast<std::size_t>(page)].rgba.data() : nullptr;
    }
    // The rows [first, last) of a page that glyphs were added to since the last call (a new page
    // counts whole), or none. The one uploader of the pages takes them.
    std::optional<std::pair<int, int>> takeChangedRows(int page);
    // What the drawing side keeps of a page (its texture); dropped, and so released, with the
    // page. Null for a page that does not exist.
    std::shared_ptr<void>* attachment(int page) {
        return page >= 0 && page < pages() ? &_pages[static_cast<std::size_t>(page)].attachment : nullptr;
    }
    // Forgets every glyph and drops the pages with their attachments; layouts made before are stale.
    void clear();
    // Grows with every clear: a layout made at another generation must be made again.
    int generation() const { return _generation; }
    ~GlyphCache() { clear(); }

private:
    struct Page {
        std::vector<std::uint8_t> rgba;
        int cursorX = 1, cursorY = 1, rowHeight = 0;
        bool dirty = true;
        int dirtyBegin = 0, dirtyEnd = kPageSize;  // rows changed since they were last taken
        std::shared_ptr<void> attachment;
    };
    using Key = std::tuple<const FontFace*, int, bool, char32_t>;
    bool place(int w, int h, int& page, int& x, int& y);

    std::map<Key, Glyph> _glyphs;
    std::vector<Page> _pages;
    int _generation = 0;
};

}  // namespace graphics
