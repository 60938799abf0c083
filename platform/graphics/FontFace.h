// One TrueType font in memory: metrics, advances, kerning and glyph bitmaps through stb_truetype.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphics {

class FontFace {
public:
    // None when the bytes are not a TrueType font stb_truetype can read.
    static std::shared_ptr<FontFace> fromBytes(std::string family, std::vector<std::uint8_t> bytes);
    ~FontFace();

    const std::string& family() const { return _family; }
    // Pixels per font unit for a font size in pixels (the em square maps to `size` pixels).
    float scaleFor(float size) const;
    // Ascent above and descent below the baseline (descent positive), and the gap between lines,
    // in pixels at `size`.
    float ascent(float size) const;
    float descent(float size) const;
    float lineGap(float size) const;
    bool hasGlyph(char32_t c) const;
    float advance(char32_t c, float size) const;
    float kerning(char32_t a, char32_t b, float size) const;
    // An 8-bit coverage bitmap of the glyph at `size`, its offset from the pen on the baseline.
    void rasterise(char32_t c, float size, std::vector<std::uint8_t>& coverage, int& width, int& height,
                   int& offsetX, int& offsetY) const;

private:
    struct Info;
    FontFace() = default;
    std::string _family;
    std::vector<std::uint8_t> _bytes;
    std::unique_ptr<Info> _info;
};

}  // namespace graphics
