// Upper-casing of display texts: the shared text rules below the display framework.
#pragma once

#include "graphics/TextCase.h"
