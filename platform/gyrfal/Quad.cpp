// Bounds and drawing of plain quads.
#include "gyrfal/Quad.h"

#include "gyrfal/Painter.h"

namespace gyrfal {

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transform({0, 0, _w, _h});
}

void Quad::render(Painter& painter) { painter.drawRect({0, 0, _w, _h}, 0, 0, 1, 1, 0, _color); }

}  // namespace gyrfal
