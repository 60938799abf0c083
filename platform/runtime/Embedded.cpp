// Lookup over the generated table of embedded files, with test overrides on top.
#include "runtime/Embedded.h"

#include <map>

#include "runtime/Picture.h"

#include "runtime/EmbeddedTable.h"

namespace runtime {

namespace {
// Answers lookups by name in layers: an override decides first, then the table entry, whose bytes
// are compiled in or, when its data pointer is null, come from the fetched map. Decoded pictures
// wait in a map of their own, which embeddedFile does not consult. The views returned point into
// the table or into the strings of these maps, so replacing or clearing an entry ends the views
// taken from it.
std::map<std::string, std::optional<std::string>, std::less<>>& overrides() {
    static std::map<std::string, std::optional<std::string>, std::less<>> o;
    return o;
}

std::map<std::string, std::string, std::less<>>& fetched() {
    static std::map<std::string, std::string, std::less<>> f;
    return f;
}
std::map<std::string, std::shared_ptr<Picture>, std::less<>>& decoded() {
    static std::map<std::string, std::shared_ptr<Picture>, std::less<>> d;
    return d;
}
}  // namespace

std::optional<std::string_view> embeddedFile(std::string_view name) {
    auto& o = overrides();
    if (auto it = o.find(name); it != o.end()) {
        // An override without contents ends the search here, so the file reads as absent even when
        // the table has its bytes.
        if (!it->second) return std::nullopt;
        return std::string_view(*it->second);
    }
    for (std::size_t i = 0; i < detail::embeddedCount; ++i) {
        const auto& e = detail::embeddedTable[i];
        if (e.name != name) continue;
        if (e.data) return std::string_view(e.data, e.size);
        auto& f = fetched();
        if (auto it = f.find(name); it != f.end()) return std::string_view(it->second);
        // Listed but not yet handed in: the caller sees the same answer as for an unknown name.
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> embeddedFilesToFetch() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < detail::embeddedCount; ++i) {
        const auto& e = detail::embeddedTable[i];
        if (!e.data && !fetched().count(e.name)) out.emplace_back(e.name);
    }
    return out;
}

// Bytes under a name the table does not list are kept, but embeddedFile never reaches them, since
// it looks here only from a table entry.
void provideFetchedFile(std::string_view name, std::string bytes) { fetched()[std::string(name)] = std::move(bytes); }

void provideDecodedPicture(std::string_view name, std::shared_ptr<Picture> picture) {
    if (picture) decoded()[std::string(name)] = std::move(picture);
}

std::shared_ptr<Picture> takeDecodedPicture(std::string_view name) {
    auto& d = decoded();
    auto it = d.find(name);
    if (it == d.end()) return nullptr;
    auto picture = std::move(it->second);
    d.erase(it);
    return picture;
}

void overrideEmbeddedFile(std::string_view name, std::optional<std::string> contents) {
    overrides()[std::string(name)] = std::move(contents);
}

void clearEmbeddedOverrides() { overrides().clear(); }

}  // namespace runtime
