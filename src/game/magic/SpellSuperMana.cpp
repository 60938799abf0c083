// The earth replace spell: attack and defence to uni.
#include "game/magic/SpellSuperMana.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

namespace {
Spells::Variant variantOf(const std::shared_ptr<SpellVO>& vo) {
    if (vo && vo->block == PlayerVO::BLOCK_EARTH) return {"earth", PlayerVO::BLOCK_EARTH};
    return {};
}
}  // namespace

SpellSuperMana::SpellSuperMana(std::shared_ptr<SpellVO> vo)
    : Spells("SpellSuperMana", vo, variantOf(vo), PlayerVO::SPELL_REPLACE) {}

std::shared_ptr<SpellSuperMana> SpellSuperMana::create(std::shared_ptr<SpellVO> vo) {
    auto spell = std::make_shared<SpellSuperMana>(std::move(vo));
    spell->animation();
    return spell;
}

void SpellSuperMana::animation() {
    if (_block_mana.empty()) {
        log("acts only on an earth record, not " + _blockTarget + ": the turn goes on");
        return handBackLater();
    }
    introVampire(yVampireOwnSuperMana, [this] { calcVampireEffect(); });
}

void SpellSuperMana::calcVampireEffect() {
    pay();
    if (!live()) return;
    auto& puzzle = Puzzle::instance();
    auto targets = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_ATTACK);
    auto defence = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_DEFENCE);
    targets.insert(targets.end(), defence.begin(), defence.end());
    auto chosen = pickCells(targets);
    if (chosen.empty()) return handBack();
    changeCells(chosen, {BlockKinds::UNI, false, "", {SOUND_MANAGER::BLOCK_REPLACE}},
                [this] { pauseThen(PAUSE, [this] { handBack(); }); });
}
