// The generated table behind embeddedFile (cmake/Embed.cmake writes its definition).
#pragma once

#include <cstddef>
#include <string_view>

namespace runtime::detail {
struct EmbeddedEntry {
    std::string_view name;
    const char* data;
    std::size_t size;
};
extern const EmbeddedEntry embeddedTable[];
extern const std::size_t embeddedCount;
}  // namespace runtime::detail
