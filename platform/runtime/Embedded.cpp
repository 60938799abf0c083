// Lookup over the generated table of embedded files, with test overrides on top.
#include "runtime/Embedded.h"

#include <map>

#include "runtime/EmbeddedTable.h"

namespace runtime {

namespace {
std::map<std::string, std::optional<std::string>, std::less<>>& overrides() {
    static std::map<std::string, std::optional<std::string>, std::less<>> o;
    return o;
}
}  // namespace

std::optional<std::string_view> embeddedFile(std::string_view name) {
    auto& o = overrides();
    if (auto it = o.find(name); it != o.end()) {
        if (!it->second) return std::nullopt;
        return std::string_view(*it->second);
    }
    for (std::size_t i = 0; i < detail::embeddedCount; ++i)
        if (detail::embeddedTable[i].name == name)
            return std::string_view(detail::embeddedTable[i].data, detail::embeddedTable[i].size);
    return std::nullopt;
}

void overrideEmbeddedFile(std::string_view name, std::optional<std::string> contents) {
    overrides()[std::string(name)] = std::move(contents);
}

void clearEmbeddedOverrides() { overrides().clear(); }

}  // namespace runtime
