// The spell table: three magics times the spells "random", "boom", "replace".
#include "proxy/SpellProxy.h"

#include "vo/PlayerVO.h"

namespace {
// Derives the nine spell ids from two three-entry tables: an id is the magic index times 3 plus
// the spell index, and the lookups and the slot category rest on that rule. Reordering either
// table renumbers the spells. The tables hold addresses, so they do not depend on PlayerVO's
// strings being built first.
const std::string* const kMagics[3] = {&PlayerVO::MAGIC_FIRE, &PlayerVO::MAGIC_WATER, &PlayerVO::MAGIC_EARTH};
const std::string* const kSpells[3] = {&PlayerVO::SPELL_RANDOM, &PlayerVO::SPELL_BOOM, &PlayerVO::SPELL_REPLACE};
}  // namespace

std::optional<std::string> SpellProxy::getNameSpellByID(int id) const {
    if (id < 0 || id >= SPELL_COUNT) return std::nullopt;
    // Id 4 gives 4 / 3 = 1 and 4 % 3 = 1, which is "water:boom".
    return *kMagics[id / 3] + ":" + *kSpells[id % 3];
}

std::optional<int> SpellProxy::getIDByName(const std::string& key) const {
    for (int id = 0; id < SPELL_COUNT; ++id)
        if (*getNameSpellByID(id) == key) return id;
    return std::nullopt;
}

int SpellProxy::getFrameSpellByName(const std::string& magicName, const std::string& spellName) const {
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 3; ++s)
            if (*kMagics[m] == magicName && *kSpells[s] == spellName) return m * 3 + s;
    return 0;
}

int SpellProxy::getCategoryByID(int id) const {
    if (id < 0 || id >= SPELL_COUNT) return 0;
    return id % 3 + 1;
}

std::vector<std::string> SpellProxy::getParseSpellInfo(const std::string& text) const {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto colon = text.find(':', start);
        if (colon == std::string::npos) {
            // What follows the last colon is added too, so text without a colon gives one part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
}
