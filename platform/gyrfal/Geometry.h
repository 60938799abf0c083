// The display tree's points, rectangles and matrices: the shared 2D geometry of platform/graphics
// under the display framework's names.
#pragma once

#include "graphics/Geometry.h"

namespace gyrfal {
using graphics::colorChannel;
using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;
}  // namespace gyrfal
