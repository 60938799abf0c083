// SHA-256 of bytes in memory, as lower-case hex: the digests of the shipped files.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

std::string sha256Hex(std::string_view bytes);

}  // namespace runtime
