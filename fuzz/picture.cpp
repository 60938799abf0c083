// Picture files as outside input (atlas pictures, the preroll, downloaded promotion pictures):
// the decoder answers a picture of the size it reports, or a reason.
#include "FuzzSupport.h"
#include "runtime/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    // A smaller side limit than the game's keeps each run's memory bounded; the code is the same.
    auto picture = runtime::Picture::decode(fuzzing::text(data, size), error, 2048);
    if (picture && picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4) __builtin_trap();
    return 0;
}
