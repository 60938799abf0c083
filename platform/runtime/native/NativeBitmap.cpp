// Drawing of native pictures.
#include "runtime/native/NativeBitmap.h"

#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

Rectangle NativeBitmap::contentBounds() const {
    if (!picture) return {};
    return {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
}

void NativeBitmap::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    // A picture without pixels still has bounds from its width and height, but draws nothing.
    if (!picture || picture->rgba.empty()) return;
    // Both must agree: smoothing applies only when this bitmap and the rasterizer have it on.
    r.drawPicture(*picture, contentBounds(), m, alpha, smoothing && r.smoothing());
}

}  // namespace runtime
