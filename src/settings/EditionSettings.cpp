// Reading the edition settings from the built-in JSON file.
#include "settings/EditionSettings.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "runtime/Embedded.h"

// Loads one JSON object at construction and answers string lookups on it through find() and its
// wrapper text(). A missing or malformed file gives an empty object, so lookups then find nothing
// instead of failing.
struct EditionSettings::Values {
    nlohmann::json json;
};

namespace {

constexpr const char* kFile = "settings/edition.json";

nlohmann::json builtIn() {
    auto text = runtime::embeddedFile(kFile);
    if (!text) {
        std::fprintf(stderr, "EditionSettings: data/settings/edition.json is missing\n");
        return nlohmann::json::object();
    }
    // The last argument turns parse exceptions off; bad input comes back as a discarded value.
    auto parsed = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::fprintf(stderr, "EditionSettings: data/settings/edition.json does not parse\n");
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace

EditionSettings::EditionSettings(Token) : _values(std::make_unique<const Values>(Values{builtIn()})) {}

EditionSettings::~EditionSettings() = default;

void EditionSettings::overrideForTests(const nlohmann::json& patch) {
    auto values = builtIn();
    // In a merge patch a null member removes that key, and other members replace or extend what is
    // there.
    values.merge_patch(patch);
    runtime::overrideEmbeddedFile(kFile, values.dump());
    reset();
}

std::string EditionSettings::text(const std::string& pointer, const std::string& key) const {
    auto v = find(pointer, key);
    return v ? *v : std::string();
}

std::optional<std::string> EditionSettings::find(const std::string& pointer, const std::string& key) const {
    const nlohmann::json* node = &_values->json;
    auto ptr = nlohmann::json::json_pointer(pointer);
    if (!node->contains(ptr)) return std::nullopt;
    node = &(*node)[ptr];
    if (!key.empty()) {
        if (!node->is_object()) return std::nullopt;
        // The key is matched as a plain member name, not joined to the pointer, so a "/" in it
        // needs no escaping.
        auto it = node->find(key);
        if (it == node->end()) return std::nullopt;
        node = &*it;
    }
    if (!node->is_string()) return std::nullopt;
    return node->get<std::string>();
}
