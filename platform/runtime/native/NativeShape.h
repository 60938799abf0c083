// A filled rectangle of the native layer (backgrounds, bars, a clip's "hint" area).
#pragma once

#include "runtime/native/NativeObject.h"

namespace runtime {

// Holds a rectangle whose top-left corner sits at its local origin. Its size, colour and opacity
// are public, and the bounds, the drawing and the digest read their current values on each call.
class NativeShape : public NativeObject {
public:
    static std::shared_ptr<NativeShape> create(float width, float height, unsigned color = 0, float fillAlpha = 1) {
        return std::shared_ptr<NativeShape>(new NativeShape(width, height, color, fillAlpha));
    }
    float rectWidth = 0, rectHeight = 0;
    unsigned color = 0;
    float fillAlpha = 1;

    graphics::Rectangle contentBounds() const override { return {0, 0, rectWidth, rectHeight}; }
    void drawContent(NativeRasterizer& r, const graphics::Matrix& m, float alpha) const override;
    std::uint64_t stateHash() const override {
        std::uint64_t h = NativeObject::stateHash();
        // A new field that affects the drawing must be mixed in here too, or changing it would
        // leave the digest the same.
        const float v[3] = {rectWidth, rectHeight, fillAlpha};
        return hashMix(hashMix(h, v, sizeof v), color);
    }

protected:
    NativeShape(float w, float h, unsigned c, float a) : rectWidth(w), rectHeight(h), color(c), fillAlpha(a) {}
};

}  // namespace runtime
