// The sound pack as outside input: the table reader, and every entry it accepts checked the
// way the library checks it before anything reaches the Ogg Vorbis decoder.
#include <cstring>

#include "FuzzSupport.h"
#include "runtime/audio/SoundPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto entries = runtime::SoundPack::read(data, size, error);
    if (!entries) return 0;
    for (const auto& e : *entries)
        if (e.offset > size || e.size > size - e.offset || e.size < 4 || std::memcmp(data + e.offset, "OggS", 4) != 0)
            __builtin_trap();  // the reader promised every entry lies inside the file
    return 0;
}
