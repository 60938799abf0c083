// The fire replace spell: water to fire.
#include "game/magic/SpellReplace.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

namespace {
Spells::Variant variantOf(const std::shared_ptr<SpellVO>& vo) {
    if (vo && vo->block == PlayerVO::BLOCK_FIRE) return {"fire", PlayerVO::BLOCK_FIRE};
    return {};
}
}  // namespace

SpellReplace::SpellReplace(std::shared_ptr<SpellVO> vo)
    : Spells("SpellReplace", vo, variantOf(vo), PlayerVO::SPELL_REPLACE) {}

std::shared_ptr<SpellReplace> SpellReplace::create(std::shared_ptr<SpellVO> vo) {
    auto spell = std::make_shared<SpellReplace>(std::move(vo));
    spell->animation();
    return spell;
}

void SpellReplace::animation() {
    if (_block_mana.empty()) {
        log("acts only on a fire record, not " + _blockTarget + ": the turn goes on");
        return handBackLater();
    }
    introAtCaster("AssetMagicAttack", [this] { calcEffect(); });
}

void SpellReplace::calcEffect() {
    pay();
    if (!live()) return;
    auto chosen = pickCells(Puzzle::instance().getArrayBlockReplace(PlayerVO::BLOCK_WATER));
    if (chosen.empty()) return handBack();
    changeCells(chosen, {BlockKinds::FIRE, true, SOUND_MANAGER::BLICK_BLOCKS, {SOUND_MANAGER::BLOCK_REPLACE}},
                [this] { pauseThen(PAUSE, [this] { handBack(); }); });
}
