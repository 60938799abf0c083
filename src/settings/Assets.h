// Registry of the embedded rules files by name; hands each out as a parsed document,
// parsed once and cached.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

class ParticleConfig;

class Assets {
public:
    static inline const std::string PARAMS_XML = "ParamsXML";
    static inline const std::string PLAYERS_XML = "PlayersXML";
    static inline const std::string MAGIC_XML = "MagicXML";
    static inline const std::string MEDALS_XML = "MedalsXML";
    static inline const std::string BLOCKS_XML = "BlocksXML";
    static inline const std::string LEVEL_XML = "LevelsEnemyXML";
    static inline const std::string COLORS_XML = "ColorsXML";
    static inline const std::string PUZZLE_XML = "PuzzleXML";
    static inline const std::string ACHIEVEMENTS = "AchievementsXml";
    static inline const std::string GameSettingsXml = "GameSettingsXml";
    static inline const std::string FONT_GAME_B = "Arial";

    // The embedded file (path below data/) registered under `name`; none when unknown.
    static std::optional<std::string> fileOf(const std::string& name);

    // The parsed document of the rules file registered as `name`, cached after the first
    // successful parse. Null when the file is missing or does not parse; then `error` (when
    // given) says why, the log names the file, and nothing is cached.
    static std::shared_ptr<const pugi::xml_document> getSettings(const std::string& name,
                                                                 std::string* error = nullptr);
    // Puts a document into the cache under `name`.
    static void setGameSettings(const std::string& name, std::shared_ptr<const pugi::xml_document> settings);
    // No sound is registered: always none, with a log line.
    static std::optional<std::string> getSound(const std::string& name);
    static void prepareSounds() {}

    // The embedded particle pairs: a particle-designer configuration registered as name +
    // "Config" and its particle picture as name + "Particle".
    static const std::vector<std::string>& particlePairs();
    // The pair of that name with its picture as a texture, made on first use and cached (the
    // texture is made again if it has been disposed). Null, with a log line, for a name that is
    // not registered or files that are missing or do not decode.
    static std::shared_ptr<ParticleConfig> getConfigParticleByName(const std::string& name);

    // Drops every cached document and particle pair (its part of the one reset).
    static void clearCache();

private:
    static inline std::map<std::string, std::shared_ptr<const pugi::xml_document>> _settings;
    static inline std::map<std::string, std::shared_ptr<ParticleConfig>> _particles;
};
