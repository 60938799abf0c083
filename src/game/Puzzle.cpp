// The board model's display side: block clips in the board sprite, over the rules of the
// matrix, the line search and the draws.
#include "game/Puzzle.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/BlockDraw.h"
#include "game/BlockKinds.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Stage.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/DebugLog.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"

// Keeps each cell's kind, id and clip in step as blocks are drawn, placed and removed. This method
// comes first: it stores the field that receives the clips and builds empty cells. Random filling
// then runs through addRandomBox, which draws a kind, derives the id and has buildClip make the
// clip. The field is held weakly, and without it cells still get kind and id, so the rules work
// with no display.
void Puzzle::createDummyPuzzleField(std::shared_ptr<gyrfal::DisplayObjectContainer> field) {
    _field = field;
    _matrix.build();
    // The groups, the primary block and the selection may still hold cells of the previous build,
    // so they are dropped along with it.
    _search.arrBoxHoriz.clear();
    _search.arrBoxVert.clear();
    _search.clearVerify();
    _selectedBox.reset();
    // Must precede the new layer: once _cellTexts is overwritten, the old layer could no longer be
    // found and taken off the stage.
    deleteCellTexts();
    if (auto* g = gyrfal::Gyrfal::current()) {
        auto layer = gyrfal::Sprite::create();
        g->stage()->addChild(layer);
        // Only a weak reference is kept; the stage owns the layer.
        _cellTexts = layer;
    }
    const auto& drawn = BlockKinds::drawn();
    if (std::none_of(drawn.begin(), drawn.end(), [](const std::string& k) { return getKoefDefaultByBoxType(k) > 0; }))
        runtime::debugLog(
            "Puzzle.createDummyPuzzleField() every level weight is 0: the five plain kinds are drawn evenly");
}

BoardMatrix::Rows* Puzzle::getPuzzleField() { return _matrix.built() ? &_matrix.rows() : nullptr; }

void Puzzle::buildClip(MagicBox& cell) {
    // Cleared before the checks, so each early exit leaves a null clip and not the former block's.
    // This only lets go of the pointer; addNewBoxByType takes the old clip off the board
    // beforehand.
    cell.object.reset();
    auto field = _field.lock();
    if (!field || !GV::elementsCreator || cell.empty()) return;
    try {
        cell.object = GV::elementsCreator->addClip(cell.typeName, *field, nullptr, cell.point);
    } catch (const std::exception& e) {
        // A clip that cannot be made costs only the picture: the cell keeps its kind and stays in
        // play.
        runtime::debugLog(std::string("Puzzle.addRandomBox() no clip for ") + cell.typeName + ": " + e.what());
    }
}

void Puzzle::addUniqBox(MagicBox& cell, int) {
    // The filter looks only left and up, so a fill must go through rows and columns in ascending
    // order; otherwise later neighbours could complete a line unnoticed.
    addRandomBox(cell, BlockDraw::allowedForFill(_matrix, cell.row, cell.col));
}

void Puzzle::addRandomBox(MagicBox& cell, const std::vector<std::string>& allowed) {
    auto candidates = BlockDraw::drawnIn(allowed);
    // The game never asks with an empty list; such a cell still gets a block.
    if (candidates.empty()) candidates = BlockDraw::drawnNotIn({});
    cell.typeName = BlockDraw::draw(candidates, &getKoefDefaultByBoxType);
    cell.id = getIdBoxByType(cell.typeName).value_or("");
    buildClip(cell);
}

void Puzzle::addNewRandomBox(MagicBox& cell, const std::vector<std::string>&) {
    // All six drawn kinds compete whatever the neighbours are, so a refilled cell may complete a
    // line at once.
    addRandomBox(cell, BlockDraw::drawnNotIn({}));
}

std::string Puzzle::getRandomTypeBox(const std::vector<std::string>& excluded) {
    auto candidates = BlockDraw::drawnNotIn(excluded);
    // Reached when all six drawn kinds are excluded; the exclusions are then ignored and only evil
    // stays out.
    if (candidates.empty()) candidates = BlockDraw::drawnNotIn({BlockKinds::EVIL});
    return BlockDraw::draw(candidates, &getKoefDefaultByBoxType);
}

Puzzle::Cell Puzzle::addNewBoxByType(const std::string& kind, gyrfal::Point point) {
    // (150, 80) gives row 1, column 2. floor matters just outside the board: y = -10 becomes row
    // -1 and is refused, where a plain cast would give row 0.
    auto cell = _matrix.getBoxByField(static_cast<int>(std::floor(point.y / BoardMatrix::BOX_SIZE)),
                                      static_cast<int>(std::floor(point.x / BoardMatrix::BOX_SIZE)));
    if (!cell) return nullptr;
    // A block already there goes first, so no clip is left behind on the board.
    if (cell->object) cell->object->removeFromParent(true);
    cell->typeName = kind;
    cell->id = getIdBoxByType(kind).value_or("");
    buildClip(*cell);
    // buildClip used the cell's fixed point; the clip now moves to the exact point asked for,
    // while the cell's own point stays.
    if (cell->object) cell->object->setPosition(point.x, point.y);
    return cell;
}

// The cell itself remains in the matrix, empty and ready for a new block.
void Puzzle::deleteBox(MagicBox& cell) {
    if (cell.object) cell.object->removeFromParent(true);
    cell.object.reset();
    cell.typeName.clear();
    cell.id.clear();
}

std::optional<std::string> Puzzle::getIdBoxByType(const std::string& kind) { return BlockKinds::idOf(kind); }

std::optional<std::string> Puzzle::getTypeBoxById(const std::string& id) { return BlockKinds::kindOf(id); }

double Puzzle::getKoefDefaultByBoxType(const std::string& kind) { return BlockKinds::weightOf(kind); }

std::vector<Puzzle::Cell> Puzzle::getArrayBlockReplace(const std::string& id) const {
    std::vector<Cell> out;
    auto kind = getTypeBoxById(id);
    if (!kind || !_matrix.built()) return out;
    // Goes column by column from the left, each from top to bottom, which fixes the order of the
    // result.
    for (int col = 0; col < BoardMatrix::COLS; ++col)
        for (int row = 0; row < BoardMatrix::ROWS; ++row)
            if (auto cell = _matrix.getBoxByField(row, col); cell->typeName == *kind) out.push_back(cell);
    return out;
}

bool Puzzle::checkUniqBoxByCell(const MagicBox& cell) const {
    static constexpr int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // Kinds are compared as plain text, so a neighbouring uni block is no match for a fire block;
    // neighbours off the board are null and skipped.
    for (const auto& s : steps)
        if (auto n = _matrix.getBoxByField(cell.row + s[0], cell.col + s[1]); n && n->typeName == cell.typeName)
            return false;
    return true;
}

std::vector<Puzzle::Cell> Puzzle::explodeRandomBlocks(int count) {
    // Drawn before the manager is looked up, so the seeded stream advances equally with or without
    // one.
    auto cells = BlockDraw::randomCells(_matrix, count);
    auto manager = _managerPuzzle.lock();
    if (!manager) {
        runtime::debugLog("Puzzle.explodeRandomBlocks() no board manager: nothing explodes");
        return cells;
    }
    for (auto& cell : cells) manager->addDeadBox(*cell);
    manager->deleteBox(cells);
    // These are the board's own cells, not copies, so their kinds may already be gone when the
    // caller reads them.
    return cells;
}

void Puzzle::deleteCellTexts() {
    if (auto layer = _cellTexts.lock()) layer->removeFromParent(true);
    _cellTexts.reset();
}
