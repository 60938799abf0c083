// The edition's values (portal keys, page addresses, game-centre ids, analytics account, asset
// host), read from the built-in data/settings/edition.json. Never written to a log.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "util/GameState.h"

class EditionSettings : public GameSingleton<EditionSettings> {
public:
    // Reads the built-in values.
    explicit EditionSettings(Token);
    ~EditionSettings();
    // Merges a JSON patch over the built-in file as an embedded-file override, read from the
    // next `instance` on (tests; clearing the embedded overrides drops it).
    static void overrideForTests(const nlohmann::json& patch);

    std::string gameKey() const { return text("/portal/gameKey"); }
    std::string partnerKey() const { return text("/portal/partnerKey"); }
    std::string partnerDomain() const { return text("/portal/partnerDomain"); }
    // Full class path of a portal class: "PellucorApi", "PellucorApiEvent", ...
    std::string portalClass(const std::string& name) const { return text("/portal/classes", name); }
    // Portal score-table code of a side key, medal code of a medal name; none outside the tables.
    std::optional<std::string> scoreTableCode(const std::string& side) const {
        return find("/portal/scoreTables", side);
    }
    std::optional<std::string> medalCode(const std::string& medal) const { return find("/portal/medals", medal); }
    std::optional<std::string> leaderboardId(const std::string& side) const {
        return find("/gameCenter/leaderboards", side);
    }
    std::optional<std::string> achievementId(const std::string& medal) const {
        return find("/gameCenter/achievements", medal);
    }
    // Page addresses by role: "publisherIos", "publisherAndroid", "portalHome", "editionIos",
    // "editionAndroid", "walkthrough", and "rating", where the desktop and browser builds send
    // a player who rates the game (none: they ask no rating).
    std::string page(const std::string& role) const { return text("/pages", role); }
    std::string iosAppId() const { return text("/iosAppId"); }
    std::string analyticsAccount() const { return text("/analyticsAccount"); }
    std::string assetHost() const { return text("/assetHost"); }

private:
    std::string text(const std::string& pointer, const std::string& key = "") const;
    std::optional<std::string> find(const std::string& pointer, const std::string& key) const;

    struct Values;  // the JSON document, kept out of this header
    std::unique_ptr<const Values> _values;
};
