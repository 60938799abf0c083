// The thaw: frozen blocks back to water.
#include "game/magic/SpellAntiFreez.h"

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "settings/GV.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Lowers the global frozen flag, collects the frozen blocks and changes them to water, ending at
// once when there are none.
SpellAntiFreez::SpellAntiFreez(std::shared_ptr<SpellVO> vo) : Spells("SpellAntiFreez", vo, {}, "") {}

std::shared_ptr<SpellAntiFreez> SpellAntiFreez::create(std::shared_ptr<SpellVO> vo) {
    auto spell = std::make_shared<SpellAntiFreez>(std::move(vo));
    // Lowered before calcEffect(), so the flag falls even if the spell is not live or finds no
    // frozen block.
    GV::isFreezedBlocks = false;
    spell->calcEffect();
    return spell;
}

void SpellAntiFreez::calcEffect() {
    if (!live()) return;
    _targets = Puzzle::instance().getArrayBlockReplace(PlayerVO::BLOCK_FREEZ);
    log(std::to_string(_targets.size()) + " frozen blocks thaw");
    if (_targets.empty()) return end();
    changeCells(_targets, {BlockKinds::WATER, false, "", {}}, [this] { end(); });
}
