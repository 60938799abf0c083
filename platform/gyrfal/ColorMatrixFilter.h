// The colour-matrix filter: a 4 x 5 matrix applied to every quad of the filtered subtree
// (saturation 0 gives grey).
#pragma once

#include <memory>

#include "gyrfal/Renderer.h"

namespace gyrfal {

class ColorMatrixFilter {
public:
    static std::shared_ptr<ColorMatrixFilter> create() { return std::make_shared<ColorMatrixFilter>(); }

    const ColorMatrix& matrix() const { return _matrix; }
    void setMatrix(const ColorMatrix& m) { _matrix = m; }
    void reset() { _matrix = ColorMatrix(); }
    // -1 .. 1: -1 is grey, 0 leaves the colours, 1 doubles the saturation. Composes with what
    // the matrix already does.
    void adjustSaturation(float saturation);
    // The saturation value itself: 1 is unchanged, 0 is grey (luminance weights of sRGB).
    void setSaturation(float s);
    // this := other applied after this.
    void concat(const ColorMatrix& other);

private:
    ColorMatrix _matrix;
};

}  // namespace gyrfal
