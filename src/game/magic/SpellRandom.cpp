// The random spells: the fire and water rains (isolated blocks of the target kind first) and
// the earth drain (distinct cells of the whole board).
#include "game/magic/SpellRandom.h"

#include "game/Puzzle.h"
#include "managers/ManagerPuzzle.h"
#include "singletons/SOUND_MANAGER.h"
#include "util/NumberUtilities.h"
#include "vo/PlayerVO.h"
#include "vo/SpellVO.h"

// Destroys up to _numBlocks randomly drawn cells by one of two paths, which animation() picks from
// the mana block. On the fire and water path calcEffect() pays, sorts the target blocks into
// isolated and grouped ones and fills _groups. lightningBlocks() then flashes each group, and the
// light that completes a group leads to selectUsableBlocks(), which gives medals and destroys the
// drawn cells. The last group to finish ends the spell. The earth path has no flash and destroys
// its cells straight after the intro.
SpellRandom::SpellRandom(std::shared_ptr<SpellVO> vo)
    : Spells("SpellRandom", vo, variantOfTarget(vo), PlayerVO::SPELL_RANDOM) {
    _medalId = _blockTarget == PlayerVO::BLOCK_EARTH ? PlayerVO::VAMPIRE : _blockTarget;
}

std::shared_ptr<SpellRandom> SpellRandom::create(std::shared_ptr<SpellVO> vo) {
    return launch(std::move(vo), &SpellRandom::animation);
}

void SpellRandom::animation() {
    if (_block_mana == PlayerVO::BLOCK_EARTH) return introVampire(yVampireOwn, [this] { calcVampireEffect(); });
    introAtCaster(_block_mana == PlayerVO::BLOCK_FIRE ? "AssetMagicAttack" : "AssetMagicWater",
                  [this] { calcEffect(); });
}

// Isolated blocks are used up before grouped ones are touched. With a count of 5, 3 isolated and
// 10 grouped blocks, the first group shows and draws 3, the second shows 10 and draws 2. With a
// count of 2, one group shows the 3 isolated blocks and draws 2 of them.
void SpellRandom::calcEffect() {
    auto& puzzle = Puzzle::instance();
    std::vector<Cell> isolated, grouped;
    for (const auto& cell : puzzle.getArrayBlockReplace(_blockTarget))
        (puzzle.checkUniqBoxByCell(*cell) ? isolated : grouped).push_back(cell);
    pay();
    if (!live()) return;
    if (isolated.empty() && grouped.empty()) return handBack();

    auto pick = [](const std::vector<Cell>& list, int count) {
        std::vector<Cell> out;
        for (int i : drawIndices(list.size(), count)) out.push_back(list[static_cast<std::size_t>(i)]);
        return out;
    };
    const int n = _numBlocks;
    if (n <= static_cast<int>(isolated.size())) {
        _groups.push_back({isolated, pick(isolated, n)});
    } else {
        if (!isolated.empty()) _groups.push_back({isolated, pick(isolated, static_cast<int>(isolated.size()))});
        const int owed = n - static_cast<int>(isolated.size());
        if (!grouped.empty()) _groups.push_back({grouped, pick(grouped, owed)});
    }
    // A count of 0 from the rules flashes and destroys nothing: the turn goes on.
    if (_groups.empty() || (_groups.size() == 1 && _groups[0].drawn.empty())) {
        _groups.clear();
        return handBack();
    }
    // The list is complete before the first group lights up, because selectUsableBlocks() ends the
    // spell as soon as every listed group is done.
    for (std::size_t g = 0; g < _groups.size(); ++g) lightningBlocks(g);
}

void SpellRandom::lightningBlocks(std::size_t g) {
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::BLICK_BLOCKS);
    for (const auto& cell : _groups[g].shown)
        highlight(*cell, LIGHT_IN, [this, g](const std::shared_ptr<CustomClip>& light) {
            // deletelightningBlocks
            fadeOut(light, LIGHT_OUT);
            // highlight() calls back even when it could make no picture, so the count still
            // reaches the number of cells shown.
            if (++_groups[g].lit == static_cast<int>(_groups[g].shown.size())) selectUsableBlocks(g);
        });
}

void SpellRandom::selectUsableBlocks(std::size_t g) {
    auto& group = _groups[g];
    if (group.done) return;
    group.done = true;
    for (const auto& cell : group.drawn) medal(_medalId, *cell);
    if (!live()) return;
    destroy(group.drawn);
    bool all = true;
    for (const auto& gr : _groups) all = all && gr.done;
    if (all) end();
}

void SpellRandom::calcVampireEffect() {
    pay();
    if (!live()) return;
    auto& puzzle = Puzzle::instance();
    // Each pair is a row in x and a column in y. Positions without a cell are skipped, so fewer
    // than _numBlocks may be drained.
    for (const auto& p :
         NumberUtilities::getUniqueNumbersArray2D(0, BoardMatrix::ROWS - 1, 0, BoardMatrix::COLS - 1, _numBlocks))
        if (auto cell = puzzle.getBoxByField(static_cast<int>(p.x), static_cast<int>(p.y))) _drained.push_back(cell);
    if (_drained.empty()) return handBack();
    for (const auto& cell : _drained) {
        medal(PlayerVO::VAMPIRE, *cell);
        if (!live()) return;
        if (auto m = manager()) m->addDeadBox(*cell);
    }
    // The cells are marked dead one by one above, then deleted in a single call.
    if (auto m = manager()) m->deleteBox(_drained);
    end();
}
