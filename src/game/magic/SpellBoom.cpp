// The boom spells: the centre with the fullest blast, the bomb and its pause, the blast.
#include "game/magic/SpellBoom.h"

#include <algorithm>
#include <exception>

#include "game/BlockKinds.h"
#include "game/Puzzle.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "managers/ManagerPuzzle.h"
#include "particles/ParticleMagic.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Plays a bomb spell in steps: animation loads the mask and runs the intro, calcEffect pays and
// picks the centre whose mask covers the most cells, bombShow lights them and waits, and
// boomBlocksAndRunMedal hands out medals and destroys them. _arrBestBlocks and _arrMaskTargets
// share one index, _idxOfBestBlocks, which must be valid before the last two steps run.
SpellBoom::SpellBoom(std::shared_ptr<SpellVO> vo) : Spells("SpellBoom", vo, variantOfTarget(vo), PlayerVO::SPELL_BOOM) {
    // Empty when the mana block has no kind; the medal loop checks for that before comparing.
    _manaName = BlockKinds::kindOf(_block_mana).value_or("");
    _medalName = _blockTarget == PlayerVO::BLOCK_EARTH ? PlayerVO::VAMPIRE : _blockTarget;
}

std::shared_ptr<SpellBoom> SpellBoom::create(std::shared_ptr<SpellVO> vo) {
    return launch(std::move(vo), &SpellBoom::animation);
}

// Answers null once the clip has left the screen, even if the pointer is still held.
std::shared_ptr<CustomClip> SpellBoom::bomb() const { return _bomb && _bomb->parent() ? _bomb : nullptr; }

void SpellBoom::animation() {
    // A missing mask becomes an empty one, which covers no cells, so calcEffect ends in
    // handBack().
    if (GV::gamesettings)
        _arrMask = GV::gamesettings->getMaskSpellBoom(_magicName, _levelSpell).value_or(std::vector<MaskVO>{});
    if (_block_mana == PlayerVO::BLOCK_EARTH) return introVampire(yVampireOwn, [this] { calcEffect(); });
    introAtCaster(_block_mana == PlayerVO::BLOCK_FIRE ? "AssetMagicAttack" : "AssetMagicWater",
                  [this] { calcEffect(); });
}

void SpellBoom::calcMaskedBlocks(const std::vector<Cell>& candidates, const std::vector<MaskVO>& mask,
                                 std::vector<std::vector<Cell>>& distinct, std::vector<std::vector<Cell>>& raw) {
    auto& puzzle = Puzzle::instance();
    distinct.clear();
    raw.clear();
    for (const auto& centre : candidates) {
        std::vector<Cell> d, r;
        for (const auto& m : mask) {
            auto cell = puzzle.getBoxByField(centre->row + m.row, centre->col + m.col);
            // Mask positions without a cell are skipped. If 4 entries give one miss and two hits
            // on the same cell, raw holds 3 cells and distinct holds 2.
            if (!cell) continue;
            r.push_back(cell);
            if (std::find(d.begin(), d.end(), cell) == d.end()) d.push_back(cell);
        }
        // A centre that covers nothing is left out of both lists, which keeps their indices
        // aligned and means a chosen entry has a first cell.
        if (d.empty()) continue;
        distinct.push_back(std::move(d));
        raw.push_back(std::move(r));
    }
}

int SpellBoom::getIdxBestBlocks(const std::vector<std::vector<Cell>>& distinct) {
    int best = -1;
    for (std::size_t i = 0; i < distinct.size(); ++i)
        if (best < 0 || distinct[i].size() > distinct[static_cast<std::size_t>(best)].size())
            best = static_cast<int>(i);
    return best;
}

void SpellBoom::calcEffect() {
    // Payment comes before the live and target checks, so handBack() below is reached with the
    // spell already paid for.
    pay();
    if (!live()) return;
    auto& puzzle = Puzzle::instance();
    std::vector<Cell> candidates;
    if (_blockTarget == PlayerVO::BLOCK_EARTH) {
        // This target has two block kinds, so attack and defence blocks compete as centres in one
        // list.
        candidates = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_ATTACK);
        auto defence = puzzle.getArrayBlockReplace(PlayerVO::BLOCK_DEFENCE);
        candidates.insert(candidates.end(), defence.begin(), defence.end());
    } else {
        candidates = puzzle.getArrayBlockReplace(_blockTarget);
    }
    calcMaskedBlocks(candidates, _arrMask, _arrBestBlocks, _arrMaskTargets);
    _idxOfBestBlocks = getIdxBestBlocks(_arrBestBlocks);
    if (_idxOfBestBlocks < 0) return handBack();
    bombShow();
}

void SpellBoom::bombShow() {
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::BLICK_BLOCKS);
    const auto idx = static_cast<std::size_t>(_idxOfBestBlocks);
    for (const auto& cell : _arrMaskTargets[idx]) highlight(*cell, LIGHT_IN_BOOM, [](const auto&) {});
    auto layer = screenLayer();
    if (layer && GV::elementsCreator) {
        try {
            // The bomb sits on the first cell the mask found, which is also where the blast starts
            // later. If the clip cannot be built, the pause and the blast go on without it.
            _bomb = GV::elementsCreator->addClip("AssetPuzzleBoxBomb", *layer, nullptr,
                                                 stagePoint(*_arrBestBlocks[idx].front()), static_cast<int>(BOMB_FPS));
            _bomb->setAlpha(1);
            run(_bomb);
            keep(_bomb);
        } catch (const std::exception& e) {
            log(std::string("no bomb: ") + e.what());
        }
    }
    // The blast comes first, while the chosen cells are still lit; the highlights then fade and
    // the spell ends.
    pauseThen(PAUSE, [this] {
        boomBlocksAndRunMedal();
        fadeOutAll(LIGHT_OUT_CHANGE);
        end();
    });
}

void SpellBoom::boomBlocksAndRunMedal() {
    if (_bomb) {
        // The bomb is stopped and forgotten before the manager check, so it goes even when there
        // is no board left to blast.
        stopRunning(_bomb);
        forget(_bomb);
        _bomb.reset();
    }
    auto m = manager();
    if (!m) return;
    const auto& cells = _arrBestBlocks[static_cast<std::size_t>(_idxOfBestBlocks)];
    _bombWavesPoints.clear();
    for (const auto& cell : cells) {
        // Names and centres are read before destroy(cells) below. A cell of the mana kind gives
        // the spell's medal; a UNI cell that does not match it gives a VAMPIRE medal.
        if (!_manaName.empty() && cell->typeName == _manaName) medal(_medalName, *cell);
        else if (cell->typeName == BlockKinds::UNI) medal(PlayerVO::VAMPIRE, *cell);
        _bombWavesPoints.push_back(m->blockCentre(*cell));
    }
    // Checked again after the medals, so a spell no longer live starts no particles and destroys
    // nothing.
    if (!live()) return;
    ParticleMagic::boom(_bombWavesPoints.front(), _bombWavesPoints, _colorMagic);
    destroy(cells);
}
