// Levels and field lookup of a spell record.
#include "vo/SpellVO.h"

// Stores a spell's levels by numeric id and exposes its plain fields by name. The levels
// themselves are reached through getLevel, not field.
void SpellVO::addLevel(std::shared_ptr<LevelMagicVO> l) {
    if (!l) return;
    double key = l->id;
    levels[key] = std::move(l);
}

std::shared_ptr<LevelMagicVO> SpellVO::getLevel(double l) const {
    // Keys compare as exact doubles, so 1.5 finds nothing between levels 1 and 2, and a miss adds
    // no entry.
    auto it = levels.find(l);
    return it == levels.end() ? nullptr : it->second;
}

runtime::Value SpellVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "level") return level;
    if (n == "active") return active;
    if (n == "name") return name;
    if (n == "block") return block;
    if (n == "medal") return medal;
    if (n == "spellLevelEnemy") return spellLevelEnemy;
    if (n == "valueManaPlayer") return valueManaPlayer;
    if (n == "valueManaEnemy") return valueManaEnemy;
    return {};
}
