// The water "replace" spell: some water blocks freeze, and neither side may move them until a
// thaw; after 1 s of battle time the turn goes on. Its start thaws what is frozen already.
#pragma once

#include <memory>

#include "game/magic/Spells.h"

class SpellFreez : public Spells {
public:
    // Sends antiFreez, notes the turn count and raises the frozen flag, then the intro; a
    // record of another block than water only hands the turn on (next frame).
    static std::shared_ptr<SpellFreez> create(std::shared_ptr<SpellVO> vo);
    explicit SpellFreez(std::shared_ptr<SpellVO> vo);

private:
    void start();
    void calcEffect();
};
