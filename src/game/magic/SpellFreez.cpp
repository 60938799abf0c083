// The water replace spell: water blocks freeze.
#include "game/magic/SpellFreez.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

SpellFreez::SpellFreez(std::shared_ptr<SpellVO> vo)
    : Spells("SpellFreez", vo, onlyFor(vo, PlayerVO::BLOCK_WATER), PlayerVO::SPELL_REPLACE) {}

std::shared_ptr<SpellFreez> SpellFreez::create(std::shared_ptr<SpellVO> vo) {
    return launch(std::move(vo), &SpellFreez::start);
}

void SpellFreez::start() {
    if (!live()) return;
    // What is frozen so far thaws first (the spell manager's thaw runs inside this dispatch).
    if (GV::game_signals) GV::game_signals->antiFreez.dispatch();
    GV::turnFreezSave = GV::turnFreezSumm;
    GV::isFreezedBlocks = true;
    introAtCaster("AssetMagicWater", [this] { calcEffect(); });
}

void SpellFreez::calcEffect() {
    // Every water slot of the caster empties, whichever slot held this spell.
    if (GV::game_signals)
        GV::game_signals->mana.dispatch(_player, PlayerVO::BLOCK_WATER, 0, 0, std::nullopt, std::nullopt);
    if (!live()) return;
    auto chosen = pickCells(Puzzle::instance().getArrayBlockReplace(PlayerVO::BLOCK_WATER));
    if (chosen.empty()) return handBack();
    changeCells(chosen, {BlockKinds::FREEZ, true, "", {SOUND_MANAGER::BLOCK_REPLACE, SOUND_MANAGER::SPELL_FREEZ}},
                [this] { pauseThen(PAUSE, [this] { handBack(); }); });
}
