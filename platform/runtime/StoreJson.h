// The stored form of a store's value tree: JSON that brings back the same structure and types
// (integers stay integers, records keep their field order, maps stay maps).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/Value.h"

namespace runtime {

// The most a stored form may take: larger files are refused on reading, larger trees are not
// written (a file that could not be read back would be lost).
constexpr std::size_t kMaxStoreBytes = 4u << 20;

std::string encodeStore(const Record& root);
// None (with the reason) when the text is not a stored tree. Linear in the text's length.
std::optional<Record> decodeStore(const std::string& text, std::string& error);

}  // namespace runtime
