// The framework's own library pictures (data/library/library.xml and the PNGs beside it),
// registered as the runtime's classes so they are found by class name: pictures as pictures
// and bitmaps, buttons, and clips with their named children.
#pragma once

#include "runtime/ClassRegistry.h"

namespace LibraryXml {
// Registers every class of the embedded library; false (with a log line) when the library is
// missing or does not parse. A class whose file is missing is left out. Pictures are decoded
// when first made; one that does not decode logs once and its classes answer none.
bool registerClasses(runtime::ClassRegistry& registry);
}  // namespace LibraryXml
