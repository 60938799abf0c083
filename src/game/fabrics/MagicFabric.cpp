// The factory's table: the spell rows live with the spells; the attack is built here.
#include "game/fabrics/MagicFabric.h"

#include "game/magic/Attack.h"
#include "game/magic/SpellTable.h"
#include "vo/SpellVO.h"

std::shared_ptr<Spells> MagicFabric::addMagic(const std::shared_ptr<SpellVO>& record) {
    if (!record) return nullptr;
    return castSpell(record);
}

std::shared_ptr<Attack> MagicFabric::addAttack() { return Attack::create(); }
