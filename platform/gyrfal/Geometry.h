// The display tree's points, rectangles and matrices: the shared 2D geometry below it.
#pragma once

#include "graphics/Geometry.h"
