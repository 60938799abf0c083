// The human's move check over the board matrix, and the small lookup tables.
#include "game/PuzzleProxy.h"

#include <utility>

#include "game/BlockKinds.h"
#include "game/IBoardComputer.h"
#include "game/Puzzle.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/DebugLog.h"
#include "settings/GV.h"

// Runs the side 1 move search over the matrix shared through Puzzle and keeps the sorted result in
// _arrVariants, the list that isTurnPossible tests and searchRelated adds to. When the human has
// no move, the computer's own check, reached through the board manager, decides which no-move rule
// is applied before the answer goes back. Once GV::isGameOver is set this method returns the list
// untouched, so it may describe an earlier board.
const std::vector<MoveCandidate>& PuzzleProxy::sortHelpBoxByRowAndCol() {
    if (GV::isGameOver) return _arrVariants;
    _arrVariants = MoveSearch::search(Puzzle::instance().matrix(), 1);
    MoveSearch::sort(_arrVariants);
    return _arrVariants;
}

void PuzzleProxy::searchRelated(const BoardMatrix::Cell& one, const BoardMatrix::Cell& two) {
    if (!one || !two) return;
    // A local search keeps this trial's line groups out of the ones callers share through Puzzle.
    LineSearch search(Puzzle::instance().matrix());
    MoveSearch::searchRelated(search, one, two, _arrVariants);
}

bool PuzzleProxy::isTurnPossible() {
    if (GV::isGameOver) return false;
    // The search runs afresh on each call, so the answer fits the board as it stands now.
    if (!sortHelpBoxByRowAndCol().empty()) return true;
    auto manager = Puzzle::instance().managerPuzzle();
    auto* computer = manager ? manager->computer() : nullptr;
    if (!manager) runtime::debugLog("PuzzleProxy.isTurnPossible() no board manager: no rule applies");
    // A missing manager or computer counts as a computer that cannot move.
    const bool computerCanMove = computer && computer->isTurnPossible();
    // The first argument is a fixed false because the return above has already dealt with a human
    // who can move.
    switch (MoveSearch::noMoveRule(false, computerCanMove)) {
        case MoveSearch::NoMove::PassTurn:
            changePlayer();
            break;
        case MoveSearch::NoMove::Explode:
            if (manager) Puzzle::instance().explodeRandomBlocks(MoveSearch::EXPLODE_COUNT);
            break;
        case MoveSearch::NoMove::None:
            break;
    }
    // Still false after an explosion: the changed board is not searched here, so the caller has to
    // ask again.
    return false;
}

void PuzzleProxy::changePlayer() {
    if (auto manager = Puzzle::instance().managerPuzzle()) manager->setPlayerTurn(false);
}

std::uint32_t PuzzleProxy::getColorByMagic(const std::string& name) {
    // Each row pairs a GV::dicColors key with the names that lead to it: "block_fire" matches the
    // first row and reads the colour under "colorMagicFire".
    static const std::pair<const char*, std::vector<std::string>> table[] = {
        {"colorMagicFire", {BlockKinds::FIRE, "block_fire", "fire"}},
        {"colorMagicWater", {BlockKinds::WATER, "block_water", "water"}},
        {"colorMagicEarth", {BlockKinds::EARTH, "block_earth", "earth"}},
        {"colorAtack", {BlockKinds::ATTACK, "block_attack", "attack"}},
        {"colorDefence", {BlockKinds::DEFENCE, "block_defense", "block"}},
        {"colorLife", {BlockKinds::UNI, "block_uni", "vampire"}},
    };
    for (const auto& [key, names] : table)
        for (const auto& n : names)
            if (n == name) {
                auto it = GV::dicColors.find(key);
                // A missing key and a null entry both give 0, the same answer as an unknown name.
                return it != GV::dicColors.end() && it->second ? it->second->color : 0;
            }
    return 0;
}

double PuzzleProxy::getFrameAvatar(const std::string& race) {
    if (race == "Human") return 0;
    if (race == "Ork") return 1;
    if (race == "Elf") return 2;
    if (race == "Evil") return 3;
    return 0;
}

std::vector<LineSearch::Group> PuzzleProxy::getPuzzleVariants() {
    std::vector<LineSearch::Group> out;
    auto& matrix = Puzzle::instance().matrix();
    if (!matrix.built()) return out;
    LineSearch search(matrix);
    search.clearVerify();
    for (int col = BoardMatrix::COLS - 1; col >= 0; --col)
        for (int row = BoardMatrix::ROWS - 1; row >= 0; --row) {
            auto cell = matrix.getBoxByField(row, col);
            if (cell->typeName == BlockKinds::UNI || !isPermittedBlock(cell->typeName, 1)) continue;
            // The groups start empty for each cell, or lines() would hand over the previous cell's
            // lines again.
            search.arrBoxHoriz.clear();
            search.arrBoxVert.clear();
            search.addBoxHoriz(cell);
            search.addBoxVert(cell);
            search.SearchLines(row, col);
            search.correctArrayBox("horiz");
            search.correctArrayBox("vert");
            for (auto& line : search.lines()) out.push_back(std::move(line));
        }
    return out;
}
