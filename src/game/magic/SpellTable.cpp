// The spell factory's spell rows.
#include "game/magic/SpellTable.h"

#include "game/magic/SpellAntiFreez.h"
#include "game/magic/SpellBoom.h"
#include "game/magic/SpellFreez.h"
#include "game/magic/SpellRandom.h"
#include "game/magic/SpellReplace.h"
#include "game/magic/SpellSuperMana.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Picks the spell classes for a record by its id and, for a replace spell, by its block. The
// pointer to the first of the two replace spells is dropped here; steps queued through
// Spells::after() hold their spell, so it lives on until they have run.
std::shared_ptr<Spells> castSpell(const std::shared_ptr<SpellVO>& record) {
    if (!record) return nullptr;
    const std::string& id = record->id;
    if (id == PlayerVO::SPELL_RANDOM) return SpellRandom::create(record);
    if (id == PlayerVO::SPELL_BOOM) return SpellBoom::create(record);
    if (id == PlayerVO::SPELL_REPLACE) {
        if (record->block == PlayerVO::BLOCK_EARTH) SpellSuperMana::create(record);
        else if (record->block == PlayerVO::BLOCK_WATER) SpellFreez::create(record);
        else SpellReplace::create(record);
        return SpellAntiFreez::create(record);
    }
    if (id == PlayerVO::SPELL_ANTIFREEZ) return SpellAntiFreez::create(record);
    return nullptr;
}
