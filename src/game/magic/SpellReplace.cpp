// The fire replace spell: water to fire.
#include "game/magic/SpellReplace.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Turns up to _numBlocks random water blocks into fire: intro, payment, draw, change, then a pause
// before the turn is handed back.
SpellReplace::SpellReplace(std::shared_ptr<SpellVO> vo)
    : Spells("SpellReplace", vo, onlyFor(vo, PlayerVO::BLOCK_FIRE), PlayerVO::SPELL_REPLACE) {}

std::shared_ptr<SpellReplace> SpellReplace::create(std::shared_ptr<SpellVO> vo) {
    return launch(std::move(vo), &SpellReplace::animation);
}

void SpellReplace::animation() {
    introAtCaster("AssetMagicAttack", [this] { calcEffect(); });
}

void SpellReplace::calcEffect() {
    pay();
    if (!live()) return;
    auto chosen = pickCells(Puzzle::instance().getArrayBlockReplace(PlayerVO::BLOCK_WATER));
    if (chosen.empty()) return handBack();
    // The true flag plays the dying clip of the water block at the moment its cell turns to fire.
    // With no cells drawn the turn goes back at once, without the pause.
    changeCells(chosen, {BlockKinds::FIRE, true, SOUND_MANAGER::BLICK_BLOCKS, {SOUND_MANAGER::BLOCK_REPLACE}},
                [this] { pauseThen(PAUSE, [this] { handBack(); }); });
}
