// Drawing of filled rectangles.
#include "runtime/native/NativeShape.h"

#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

// Fills the shape's local rectangle through the given matrix, multiplying its own opacity into the
// alpha passed down.
void NativeShape::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    r.fillRect({0, 0, rectWidth, rectHeight}, m, color, alpha * fillAlpha);
}

}  // namespace runtime
