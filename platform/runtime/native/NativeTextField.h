// A native text field: a box with a text in one format, drawn on the CPU from TrueType glyphs
// (the fonts registered by family name), with optional drop-shadow and glow filters.
#pragma once

#include <string>

#include "graphics/TextLayout.h"
#include "runtime/native/NativeObject.h"

namespace runtime {

struct NativeTextFormat {
    std::string font = "Arial";
    float size = 12;
    unsigned color = 0;
    bool bold = false;
    graphics::HAlign align = graphics::HAlign::Left;
};

class NativeTextField : public NativeObject {
public:
    static std::shared_ptr<NativeTextField> create(float width = 100, float height = 100) {
        return std::shared_ptr<NativeTextField>(new NativeTextField(width, height));
    }
    std::string text;
    NativeTextFormat format;
    float boxWidth, boxHeight;
    bool wordWrap = true;

    graphics::Rectangle contentBounds() const override { return {0, 0, boxWidth, boxHeight}; }
    void drawContent(NativeRasterizer& r, const graphics::Matrix& m, float alpha) const override;
    std::uint64_t stateHash() const override {
        std::uint64_t h = NativeObject::stateHash();
        h = hashMix(h, text.data(), text.size());
        h = hashMix(h, format.font.data(), format.font.size());
        const float v[3] = {format.size, boxWidth, boxHeight};
        h = hashMix(hashMix(h, v, sizeof v), format.color);
        h = hashMix(hashMix(hashMix(h, format.bold), format.align), wordWrap);
        return h;
    }

protected:
    NativeTextField(float w, float h) : boxWidth(w), boxHeight(h) {}
};

}  // namespace runtime
