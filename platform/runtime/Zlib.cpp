// zlib compression through stb_image_write's compressor (its implementation lives in StbImpl.cpp).
#include "runtime/Zlib.h"

#include <climits>
#include <cstdlib>

// Defined with the stb implementation; stb's header declares it only inside that section.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace runtime {

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // stb writes a broken stream for no bytes at all: the standard empty stream instead.
    if (data.empty()) return {0x78, 0x5E, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    int size = 0;
    // stb's pointer is not const, but it only reads the input.
    unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(data.data()), static_cast<int>(data.size()), &size, 8);
    if (!packed) return {};
    std::vector<std::uint8_t> out(packed, packed + size);
    std::free(packed);  // stb allocates with malloc (STBIW_MALLOC)
    return out;
}

}  // namespace runtime
