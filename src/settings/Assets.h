// Registry of the embedded rules files by name; hands each out as a parsed document,
// parsed once and cached.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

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

    // Drops every cached document (its part of the one reset).
    static void clearCache();

private:
    static inline std::map<std::string, std::shared_ptr<const pugi::xml_document>> _settings;
};
