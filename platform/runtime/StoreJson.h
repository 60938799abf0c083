// The stored form of a store's value tree: JSON that brings back the same structure and types
// (integers stay integers, records keep their field order, maps stay maps).
#pragma once

#include <optional>
#include <string>

#include "runtime/Value.h"

namespace runtime {

std::string encodeStore(const Record& root);
// None (with the reason) when the text is not a stored tree.
std::optional<Record> decodeStore(const std::string& text, std::string& error);

}  // namespace runtime
