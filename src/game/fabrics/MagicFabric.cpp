// The factory's table: the spell rows live with the spells; the attack is built here.
#include "game/fabrics/MagicFabric.h"

#include "game/magic/Attack.h"
#include "vo/SpellVO.h"

std::shared_ptr<Spells> MagicFabric::addMagic(const std::shared_ptr<SpellVO>& record) {
    if (!record) return nullptr;
    // The spell rows (random, boom, the three replace variants each followed by the thaw, and
    // the thaw itself) answer here once the spells are in the program:
    // castSpell: return castSpell(record);
    return nullptr;
}

std::shared_ptr<Attack> MagicFabric::addAttack() { return Attack::create(); }
