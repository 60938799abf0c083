// The earth replace spell: attack and defence to uni.
#include "game/magic/SpellSuperMana.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Turns random attack and defence blocks into uni blocks once the two-part vampire intro is over,
// then pauses and hands the turn back.
SpellSuperMana::SpellSuperMana(std::shared_ptr<SpellVO> vo)
    : Spells("SpellSuperMana", vo, onlyFor(vo, PlayerVO::BLOCK_EARTH), PlayerVO::SPELL_REPLACE) {}

std::shared_ptr<SpellSuperMana> SpellSuperMana::create(std::shared_ptr<SpellVO> vo) {
    return launch(std::move(vo), &SpellSuperMana::animation);
}

void SpellSuperMana::animation() {
    introVampire(yVampireOwnSuperMana, [this] { calcVampireEffect(); });
}

void SpellSuperMana::calcVampireEffect() {
    pay();
    if (!live()) return;
    auto& puzzle = Puzzle::instance();
    auto targets = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_ATTACK);
    auto defence = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_DEFENCE);
    // Both kinds go into one list before the draw, so the count covers them together: a count of 4
    // with 6 attack and 5 defence blocks draws 4 of 11.
    targets.insert(targets.end(), defence.begin(), defence.end());
    auto chosen = pickCells(targets);
    if (chosen.empty()) return handBack();
    // The false flag plays the dying clip after the change, so it is the clip of the uni kind.
    changeCells(chosen, {BlockKinds::UNI, false, "", {SOUND_MANAGER::BLOCK_REPLACE}},
                [this] { pauseThen(PAUSE, [this] { handBack(); }); });
}
