// zlib-format compression (header and Adler-32 trailer), as the runtime's byte arrays compress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

// Empty when the compressor fails (it only does when out of memory).
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data);

}  // namespace runtime
