// Turns a local rectangle into the four design-space corners the renderer takes.
#include "gyrfal/Painter.h"

namespace gyrfal {

void Painter::drawRect(const Rectangle& local, float u0, float v0, float u1, float v1, TextureId texture,
                       unsigned color) {
    const float r = colorChannel(color, 16), g = colorChannel(color, 8), b = colorChannel(color, 0);
    // Corners go top left, top right, bottom left, bottom right, and the texture coordinates
    // follow the same order: index 1 pairs (right, top) with (u1, v0).
    const float xs[4] = {local.x, local.right(), local.x, local.right()};
    const float ys[4] = {local.y, local.y, local.bottom(), local.bottom()};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Point p = _state.matrix.apply(xs[i], ys[i]);
        // Alpha travels as its own component here; the tint is not multiplied by it.
        corners[i] = Vertex{p.x, p.y, us[i], vs[i], r, g, b, _state.alpha};
    }
    _renderer.drawQuad(corners, texture, _state.blend, _state.filter);
}

}  // namespace gyrfal
