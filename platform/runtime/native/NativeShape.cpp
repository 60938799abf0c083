// Drawing of filled rectangles.
#include "runtime/native/NativeShape.h"

#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using gyrfal::Matrix;
using gyrfal::Point;
using gyrfal::Rectangle;

void NativeShape::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    r.fillRect({0, 0, rectWidth, rectHeight}, m, color, alpha * fillAlpha);
}

}  // namespace runtime
