// Upper-casing of display texts: the shared text rule of platform/graphics under the display
// framework's name.
#pragma once

#include "graphics/TextCase.h"

namespace gyrfal {
using graphics::toUpper;
using graphics::toUpperText;
}  // namespace gyrfal
