// Reading the edition settings from the built-in JSON file.
#include "settings/EditionSettings.h"

#include <cstdio>
#include <memory>

#include "runtime/Embedded.h"

namespace {

nlohmann::json builtIn() {
    auto text = runtime::embeddedFile("settings/edition.json");
    if (!text) {
        std::fprintf(stderr, "EditionSettings: data/settings/edition.json is missing\n");
        return nlohmann::json::object();
    }
    auto parsed = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::fprintf(stderr, "EditionSettings: data/settings/edition.json does not parse\n");
        return nlohmann::json::object();
    }
    return parsed;
}

nlohmann::json& patchSlot() {
    static nlohmann::json patch = nullptr;
    return patch;
}

std::unique_ptr<const EditionSettings>& slot() {
    static std::unique_ptr<const EditionSettings> s;
    return s;
}

}  // namespace

const EditionSettings& EditionSettings::instance() {
    if (!slot()) {
        auto values = builtIn();
        if (!patchSlot().is_null()) values.merge_patch(patchSlot());
        slot().reset(new EditionSettings(std::move(values)));
    }
    return *slot();
}

void EditionSettings::overrideForTests(const nlohmann::json& patch) {
    patchSlot() = patch;
    slot().reset();
}

void EditionSettings::resetForTests() {
    patchSlot() = nullptr;
    slot().reset();
}

std::string EditionSettings::text(const std::string& pointer, const std::string& key) const {
    auto v = find(pointer, key);
    return v ? *v : std::string();
}

std::optional<std::string> EditionSettings::find(const std::string& pointer, const std::string& key) const {
    const nlohmann::json* node = &_values;
    auto ptr = nlohmann::json::json_pointer(pointer);
    if (!node->contains(ptr)) return std::nullopt;
    node = &(*node)[ptr];
    if (!key.empty()) {
        if (!node->is_object()) return std::nullopt;
        auto it = node->find(key);
        if (it == node->end()) return std::nullopt;
        node = &*it;
    }
    if (!node->is_string()) return std::nullopt;
    return node->get<std::string>();
}
