// The earth "replace" spell: some attack and defence blocks become uni blocks; after 1 s of
// battle time the board looks for the lines the change has made.
#pragma once

#include <memory>

#include "game/magic/Spells.h"

class SpellSuperMana : public Spells {
public:
    // Starts the cast; a record of another block than earth only hands the turn on (next frame).
    static std::shared_ptr<SpellSuperMana> create(std::shared_ptr<SpellVO> vo);
    explicit SpellSuperMana(std::shared_ptr<SpellVO> vo);

private:
    void animation();
    void calcVampireEffect();
};
