// Fixed numbering of the nine shop spells: id (also the icon frame), spell key and the
// active-spell slot (category) each can occupy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "util/GameState.h"

class SpellProxy : public GameSingleton<SpellProxy> {
public:
    static constexpr int SPELL_COUNT = 9;

    explicit SpellProxy(Token) {}

    // The spell key of id 0 to 8; none otherwise.
    std::optional<std::string> getNameSpellByID(int id) const;
    // The id of a spell key ("water:boom" is 4); none for a key not in the table.
    std::optional<int> getIDByName(const std::string& key) const;
    // The id (and icon frame) of that pair; 0 for a pair not in the table.
    int getFrameSpellByName(const std::string& magicName, const std::string& spellName) const;
    // Slot category 1 ("random"), 2 ("boom") or 3 ("replace"); 0 for an id outside 0 to 8.
    int getCategoryByID(int id) const;
    // The text split at every colon.
    std::vector<std::string> getParseSpellInfo(const std::string& text) const;
};
