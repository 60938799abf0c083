// The fire "replace" spell: some water blocks become fire blocks; after 1 s of battle time the
// board looks for the lines the change has made.
#pragma once

#include <memory>

#include "game/magic/Spells.h"

class SpellReplace : public Spells {
public:
    // Starts the cast; a record of another block than fire only hands the turn on (next frame).
    static std::shared_ptr<SpellReplace> create(std::shared_ptr<SpellVO> vo);
    explicit SpellReplace(std::shared_ptr<SpellVO> vo);

private:
    void animation();
    void calcEffect();
};
