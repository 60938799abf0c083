// The spell factory: a spell record becomes the spell object that casts it (building a spell
// starts its cast), and every attack gets its Attack. It keeps no state, so a build may run
// inside another (the freeze spell's thaw signal builds a thaw while the freeze is being built).
#pragma once

#include <memory>

class Attack;
class Spells;
class SpellVO;

class MagicFabric {
public:
    // The spell object built last for the record (a "replace" record builds its spell and then
    // the thaw, and answers the thaw); none for a record no spell answers to.
    std::shared_ptr<Spells> addMagic(const std::shared_ptr<SpellVO>& record);
    // A new attack, started.
    std::shared_ptr<Attack> addAttack();
};
