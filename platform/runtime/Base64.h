// Base64 text of bytes (the standard alphabet, padded) and back; used for embedded pictures and
// the compressed layout table of the design tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

std::string base64Encode(const std::uint8_t* data, std::size_t size);
inline std::string base64Encode(const std::vector<std::uint8_t>& bytes) { return base64Encode(bytes.data(), bytes.size()); }
// Skips white space; false (and `out` partly filled) on any other character outside the
// alphabet or on data after the padding.
bool base64Decode(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace runtime
