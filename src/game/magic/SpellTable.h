// The spell rows of the spell factory's table: which spell objects a spell record makes. The
// spell dispatch (MagicFabric::addMagic) calls it for every record it casts.
#pragma once

#include <memory>

class SpellVO;
class Spells;

// Builds, and so starts, the spell(s) of the record, by its id and block:
//   "random" -> SpellRandom; "boom" -> SpellBoom;
//   "replace" with "block_earth" -> SpellSuperMana, then SpellAntiFreez on the same record;
//   "replace" with "block_water" -> SpellFreez, then SpellAntiFreez;
//   "replace" otherwise -> SpellReplace, then SpellAntiFreez;
//   "antifreez" -> SpellAntiFreez.
// Answers the spell built last; null for a null record or any other id (nothing is built).
// Keeps no state: a build may run inside another (the freeze sends antiFreez as it starts).
std::shared_ptr<Spells> castSpell(const std::shared_ptr<SpellVO>& record);
