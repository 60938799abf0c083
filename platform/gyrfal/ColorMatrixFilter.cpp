// Saturation matrices and matrix composition of the colour filter.
#include "gyrfal/ColorMatrixFilter.h"

namespace gyrfal {

namespace {
constexpr float kLumR = 0.299f, kLumG = 0.587f, kLumB = 0.114f;

ColorMatrix saturationMatrix(float s) {
    const float inv = 1 - s;
    const float r = inv * kLumR, g = inv * kLumG, b = inv * kLumB;
    return ColorMatrix{{r + s, g, b, 0, 0,  //
                        r, g + s, b, 0, 0,  //
                        r, g, b + s, 0, 0,  //
                        0, 0, 0, 1, 0}};
}
}  // namespace

void ColorMatrixFilter::setSaturation(float s) { _matrix = saturationMatrix(s); }

void ColorMatrixFilter::adjustSaturation(float saturation) { concat(saturationMatrix(saturation + 1)); }

void ColorMatrixFilter::concat(const ColorMatrix& other) {
    // Each matrix is 4x5: rows produce r, g, b, a from (r, g, b, a, 1).
    ColorMatrix out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += other.m[row * 5 + k] * _matrix.m[k * 5 + col];
            if (col == 4) v += other.m[row * 5 + 4];
            out.m[row * 5 + col] = v;
        }
    }
    _matrix = out;
}

}  // namespace gyrfal
