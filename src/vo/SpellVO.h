// A spell: the magic file's shared record (with levels and three run-time fields the battle
// writes when it queues the spell), or a players/levels file entry carrying a level.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/Value.h"
#include "vo/LevelMagicVO.h"

class SpellVO {
public:
    std::string id;
    int level = 0;
    int active = 0;
    std::string name;
    std::string block;
    std::string medal;
    std::map<double, std::shared_ptr<LevelMagicVO>> levels;

    // Run time: the computer's level in the queued slot and both sides' slot mana.
    double spellLevelEnemy = 0;
    double valueManaPlayer = 0;
    double valueManaEnemy = 0;

    void addLevel(std::shared_ptr<LevelMagicVO> level);
    // The stored level, or null.
    std::shared_ptr<LevelMagicVO> getLevel(double level) const;
    // The field named `name`; null for another name.
    runtime::Value field(const std::string& name) const;
};
