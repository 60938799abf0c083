// The spell shop's own buy-button rule, applied to all nine spells.
#include "proxy/ShopProxy.h"

#include <algorithm>

#include "proxy/SpellProxy.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"

// Walks the nine spell ids in order and answers true at the first spell below level 3 whose next
// level the coins cover. The key links both lookups: whole for the player's level, split in two
// for the rules' cost.
bool ShopProxy::isShopAvailable() const {
    auto& spells = SpellProxy::instance();
    for (int id = 0; id < SpellProxy::SPELL_COUNT; ++id) {
        std::string key = *spells.getNameSpellByID(id);
        auto it = GV::dicPlayerSpellLevel.find(key);
        // A spell with no entry counts as level 0, so level 1 is priced.
        int level = it == GV::dicPlayerSpellLevel.end() ? 0 : it->second;
        if (level >= 3) continue;
        int next = std::min(level + 1, 3);
        auto parts = spells.getParseSpellInfo(key);
        double price = 0;
        if (GV::gamesettings)
            if (auto cost = GV::gamesettings->getSpellMagicLevelParam(parts[0], parts[1], next, PlayerVO::TAG_COST))
                price = RuleText::toReal(*cost);
        if (GV::coins >= price) return true;
    }
    return false;
}
