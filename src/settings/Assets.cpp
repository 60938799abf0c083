// Embedded rules files by registered name, parsed with pugixml and cached.
#include "settings/Assets.h"

#include <algorithm>

#include "framework/host/GyrfalHost.h"
#include "framework/host/PictureOps.h"
#include "particles/ParticleConfig.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "util/GameState.h"

namespace {
// Turns registered names into parsed rules documents and particle configurations, each built on
// first request and kept in a static map. Both loaders take the same path: look in the cache,
// check the name, read the embedded file, decode it, and keep only a complete result. A failure is
// logged and leaves no entry, so the next call tries again. This registration lets the shared
// reset empty both maps through clearCache().
const GameState::Member joins{"Assets cache", &Assets::clearCache};
}  // namespace

std::optional<std::string> Assets::fileOf(const std::string& name) {
    static const std::map<std::string, std::string> files = {
        {PARAMS_XML, "rules/params.xml"}, {PLAYERS_XML, "rules/players.xml"}, {MAGIC_XML, "rules/magic.xml"},
        {MEDALS_XML, "rules/medals.xml"}, {BLOCKS_XML, "rules/blocks.xml"},   {LEVEL_XML, "rules/levels.xml"},
        {COLORS_XML, "rules/colors.xml"}, {PUZZLE_XML, "rules/puzzle.xml"},
    };
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<const pugi::xml_document> Assets::getSettings(const std::string& name, std::string* error) {
    // A document placed by setGameSettings() is served from here too, even under a name that
    // fileOf() does not know.
    if (auto it = _settings.find(name); it != _settings.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<const pugi::xml_document> {
        runtime::debugLog("Assets.getSettings() " + name + ": " + why);
        if (error) *error = why;
        return nullptr;
    };
    auto file = fileOf(name);
    if (!file) return fail("no rules file is registered under this name");
    auto text = runtime::embeddedFile(*file);
    if (!text) return fail("the embedded file " + *file + " is missing");
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy of the text, so the embedded bytes stay unchanged and the
    // document does not depend on them.
    auto result = doc->load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        runtime::debugLog(std::string(*text));
        return fail(*file + " does not parse: " + result.description() + " at byte " +
                    std::to_string(result.offset));
    }
    _settings[name] = doc;
    return doc;
}

void Assets::setGameSettings(const std::string& name, std::shared_ptr<const pugi::xml_document> settings) {
    _settings[name] = std::move(settings);
}

std::optional<std::string> Assets::getSound(const std::string& name) {
    runtime::debugLog("Assets.getSound() Sound not found: " + name);
    return std::nullopt;
}

const std::vector<std::string>& Assets::particlePairs() {
    static const std::vector<std::string> names = {"MagicMana", "MagicManaRed", "MagicManaGreen", "MagicManaBlue",
                                                   "Attack",    "Defense",      "Live",           "Evil"};
    return names;
}

std::shared_ptr<ParticleConfig> Assets::getConfigParticleByName(const std::string& name) {
    // operator[] inserts an empty entry for a new name, and fail() erases it again. The reference
    // is therefore dead once fail() has run, which is why each failure returns at once.
    auto& cached = _particles[name];
    if (cached && cached->texture() && !cached->texture()->disposed()) return cached;
    auto fail = [&](const std::string& why) -> std::shared_ptr<ParticleConfig> {
        runtime::debugLog("Assets.getConfigParticleByName() " + name + ": " + why);
        _particles.erase(name);
        return nullptr;
    };
    const auto& names = particlePairs();
    if (std::find(names.begin(), names.end(), name) == names.end()) return fail("no particle pair of this name");
    const std::string base = "particles/" + name;
    auto text = runtime::embeddedFile(base + ".pex");
    if (!text) return fail("the configuration " + name + "Config is missing");
    std::string error;
    auto picture = framework::decodeEmbeddedPicture(base + ".png", error);
    if (!picture) return fail("the picture " + name + "Particle " + (error.empty() ? "is missing" : error));
    auto texture = framework::makeTexture(*picture, 1);
    // The decoded picture is released after the texture is made but before the check on it, so
    // both outcomes free it.
    framework::release(*picture);
    if (!texture) return fail("the picture " + name + "Particle is empty");
    auto pair = std::make_shared<ParticleConfig>();
    pair->setConfig(std::string(*text));
    pair->setTexture(std::move(texture));
    cached = pair;
    return pair;
}

// Documents and pairs already handed out live on through their shared pointers; later requests
// build new ones.
void Assets::clearCache() {
    _settings.clear();
    _particles.clear();
}
