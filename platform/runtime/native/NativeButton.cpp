// The current state of a native button is its look and its hit area.
#include "runtime/native/NativeButton.h"

#include "runtime/native/NativeRasterizer.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

Rectangle NativeButton::contentBounds() const {
    const auto& s = currentState();
    if (!s) return {};
    return s->transform().transform(s->bounds());
}

std::shared_ptr<NativeObject> NativeButton::hitTest(Point local) {
    if (!visible || !mouseEnabled || !upState) return nullptr;
    const Point p = upState->transform().inverted().apply(local.x, local.y);
    return upState->hitTest(p) ? shared_from_this() : nullptr;
}

void NativeButton::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    if (const auto& s = currentState()) r.draw(*s, m, r.smoothing(), alpha);
}

}  // namespace runtime
