// Greedy word wrap over measured advances; glyph origins land on whole drawable pixels.
#include "graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "graphics/TextCase.h"
#include "graphics/Utf8.h"

namespace graphics {

namespace {

// Turns a string into positioned glyph quads for a box. The text is upper-cased if asked, decoded
// to code points and broken into lines by wrap(), which measures with the same advances and
// kerning that later place the glyphs. When auto-scaling, layout() wraps again at smaller sizes;
// otherwise it drops the lines that do not fit. It then aligns what is left and emits the quads.
// Measuring and placing run in drawable pixels: box sizes are multiplied by the scale on the way
// in, and results are divided by it on the way out.
struct Line {
    std::vector<char32_t> chars;
    float width = 0;  // pixels
};

float measure(FontFace& face, GlyphCache& cache, float px, bool bold, const std::vector<char32_t>& s, std::size_t from,
              std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += cache.glyph(face, px, bold, s[i]).advance;
        // Kerning counts only between two measured characters: three characters give three
        // advances and two kernings, as in the placing loop of layout().
        if (i + 1 < to) w += face.kerning(s[i], s[i + 1], px);
    }
    return w;
}

// Breaks the paragraphs into lines no wider than `limit` pixels (a word wider than the line
// is broken between characters).
std::vector<Line> wrap(FontFace& face, GlyphCache& cache, float px, bool bold, const std::vector<char32_t>& text,
                       float limit, bool wordWrap) {
    std::vector<Line> lines;
    std::vector<char32_t> para;
    auto finishParagraph = [&]() {
        if (!wordWrap) {
            lines.push_back({para, measure(face, cache, px, bold, para, 0, para.size())});
            return;
        }
        Line cur;
        std::size_t i = 0;
        // The <= lets an empty paragraph go round once with an empty word, so a blank line or an
        // empty text still yields one empty line.
        while (i <= para.size()) {
            // Next word [i, j) and the spaces after it.
            std::size_t j = i;
            while (j < para.size() && para[j] != U' ') ++j;
            std::vector<char32_t> word(para.begin() + static_cast<long>(i), para.begin() + static_cast<long>(j));
            std::vector<char32_t> candidate = cur.chars;
            // The space is added only when the line already has characters, so leading spaces
            // vanish, while a double space between words survives because the empty word between
            // them adds its own space.
            if (!candidate.empty()) candidate.push_back(U' ');
            candidate.insert(candidate.end(), word.begin(), word.end());
            const float cw = measure(face, cache, px, bold, candidate, 0, candidate.size());
            if (cw > limit && !cur.chars.empty()) {
                // The word goes on a fresh line (and is looked at again there).
                lines.push_back(std::move(cur));
                cur = Line{};
                // i stays put and cur is now empty, so the next pass sees the same word but cannot
                // take this branch again.
                continue;
            }
            // cur is empty here, so cw is the word's own width. At least one character is cut off
            // even at limit 0, which keeps the loop moving; a single character that is too wide is
            // accepted as it is.
            if (cw > limit && word.size() > 1) {
                // A word longer than the line: cut it where it stops fitting.
                std::size_t k = 1;
                while (k < word.size() && measure(face, cache, px, bold, word, 0, k + 1) <= limit) ++k;
                lines.push_back({std::vector<char32_t>(word.begin(), word.begin() + static_cast<long>(k)),
                                 measure(face, cache, px, bold, word, 0, k)});
                // The cut part leaves the paragraph and i stays, so the rest of the word, at least
                // one character, is read as the next word.
                para.erase(para.begin() + static_cast<long>(i), para.begin() + static_cast<long>(i + k));
                continue;
            }
            cur.chars = std::move(candidate);
            cur.width = cw;
            if (j >= para.size()) break;
            i = j + 1;
        }
        lines.push_back(std::move(cur));
    };
    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r') {
            finishParagraph();
            para.clear();
        } else {
            para.push_back(c == U'\t' ? U' ' : c);
        }
    }
    // No line break closes the last paragraph, so a text ending in one gets an empty last line.
    finishParagraph();
    return lines;
}

}  // namespace

TextLayoutResult TextLayout::layout(FontRegistry& fonts, const std::string& text, float boxWidth, float boxHeight,
                                    const TextFormat& format, float contentScale) {
    TextLayoutResult result;
    auto face = fonts.face(format.family);
    if (!face || format.size <= 0) return result;
    // Bold is the family's bold face where it has one, else the regular face widened.
    bool widen = format.bold;
    if (format.bold)
        if (auto bold = fonts.boldFace(format.family)) {
            face = bold;
            widen = false;
        }
    const float scale = contentScale > 0 ? contentScale : fonts.contentScale();
    GlyphCache& cache = fonts.glyphs();
    // Case is mapped before wrapping so that the measured characters are the drawn ones.
    const auto chars = decodeUtf8(format.upperCase ? toUpperText(text) : text);
    // The gutter is taken off both sides: a width of 100 at scale 2 leaves (100 - 4) * 2 = 192
    // pixels.
    const float limit = std::max(0.0f, boxWidth - 2 * kGutter) * scale;
    const float limitH = std::max(0.0f, boxHeight - 2 * kGutter) * scale;

    float size = format.size;
    std::vector<Line> lines;
    float px = 0, lineHeight = 0;
    for (;;) {
        px = std::max(1.0f, std::round(size * scale));
        lines = wrap(*face, cache, px, widen, chars, limit, format.wordWrap);
        lineHeight = std::ceil(face->ascent(px) + face->descent(px) + face->lineGap(px));
        // Shrinking goes in steps of one design unit and stops at size 1 or below, even if the
        // text still does not fit.
        if (!format.autoScale || size <= 1) break;
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, l.width);
        // The gap after the last line does not count: three lines of 20 with a gap of 2 are 58
        // tall.
        const float tall = lineHeight * static_cast<float>(lines.size()) - face->lineGap(px);
        if (widest <= limit && tall <= limitH) break;
        size -= 1;
    }
    result.size = size;

    // Without shrinking, lines that run out of the box are dropped (the first always stays).
    std::size_t shown = lines.size();
    if (!format.autoScale && lineHeight > 0) {
        // The same height solved for the line count: 58 pixels give (58 + 2) / 20 = 3 lines, 57
        // give 2.
        const auto fit = static_cast<std::size_t>(std::max(1.0f, std::floor((limitH + face->lineGap(px)) / lineHeight)));
        shown = std::min(shown, fit);
    }
    lines.resize(shown);
    result.lines = static_cast<int>(shown);

    const float textH = lineHeight * static_cast<float>(shown) - (shown ? face->lineGap(px) : 0);
    const float boxW = boxWidth * scale, boxH = boxHeight * scale, gutter = kGutter * scale;
    float top = gutter;
    if (format.vAlign == VAlign::Center) top = (boxH - textH) / 2;
    else if (format.vAlign == VAlign::Bottom) top = boxH - gutter - textH;
    const float ascent = face->ascent(px);
    float widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        float x = gutter;
        if (format.hAlign == HAlign::Center) x = (boxW - line.width) / 2;
        else if (format.hAlign == HAlign::Right) x = boxW - gutter - line.width;
        x = std::round(x);
        const float baseline = std::round(top + ascent + lineHeight * static_cast<float>(li));
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const char32_t c = line.chars[i];
            const Glyph& g = cache.glyph(*face, px, widen, c);
            // A glyph without a page gets no quad but still moves x on below.
            if (g.page >= 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; x keeps its fraction, so errors do not add
                // up. Advances of 7.4 from 0 put the glyphs at 0, 7, 15 and 22.
                const float gx = std::round(x) + static_cast<float>(g.offsetX);
                const float gy = baseline + static_cast<float>(g.offsetY);
                q.x0 = gx / scale;
                q.y0 = gy / scale;
                q.x1 = (gx + static_cast<float>(g.width)) / scale;
                q.y1 = (gy + static_cast<float>(g.height)) / scale;
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                q.page = g.page;
                result.glyphs.push_back(q);
            }
            x += g.advance;
            if (i + 1 < line.chars.size()) x += face->kerning(c, line.chars[i + 1], px);
        }
    }
    result.width = widest / scale;
    result.height = textH / scale;
    return result;
}

}  // namespace graphics
