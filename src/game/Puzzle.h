// The board model of every battle of the run: the 6 × 6 matrix of cells with their block clips
// in the board sprite, the weighted draws that build blocks, the line search that the board
// manager, the move checks, the computer and the spells share, and the small board operations.
// Everything runs at once when called; the rules themselves live in BoardMatrix, LineSearch,
// MoveSearch and BlockDraw, which carry no display code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardMatrix.h"
#include "game/LineSearch.h"
#include "util/GameState.h"

class ManagerPuzzle;
namespace gyrfal {
class DisplayObjectContainer;
class Sprite;
}

class Puzzle : public GameSingleton<Puzzle> {
public:
    using Cell = BoardMatrix::Cell;
    using Group = LineSearch::Group;

    explicit Puzzle(Token) {}

    // Remembers the board sprite, replaces the matrix with 36 empty cells and puts an empty
    // cell-text layer on top of the stage.
    void createDummyPuzzleField(std::shared_ptr<gyrfal::DisplayObjectContainer> field);
    // The matrix, [row][col]; null before the first build.
    BoardMatrix::Rows* getPuzzleField();
    BoardMatrix& matrix() { return _matrix; }
    // The cell, or null outside 0..5.
    Cell getBoxByField(int row, int col) const { return _matrix.getBoxByField(row, col); }
    // The board sprite of the current battle; null once it has gone.
    std::shared_ptr<gyrfal::DisplayObjectContainer> field() const { return _field.lock(); }

    // The board manager of the battle this matrix belongs to (set by the manager); null outside
    // a battle.
    std::shared_ptr<ManagerPuzzle> managerPuzzle() const { return _managerPuzzle.lock(); }
    void setManagerPuzzle(std::weak_ptr<ManagerPuzzle> manager) { _managerPuzzle = std::move(manager); }

    // --- the line search (one at a time; state shared by every caller) ---------------------
    std::vector<Group>& arrBoxHoriz() { return _search.arrBoxHoriz; }
    std::vector<Group>& arrBoxVert() { return _search.arrBoxVert; }
    void clearVerify() { _search.clearVerify(); }
    void addBoxHoriz(const Cell& cell) { _search.addBoxHoriz(cell); }
    void addBoxVert(const Cell& cell) { _search.addBoxVert(cell); }
    void SearchLines(int row, int col) { _search.SearchLines(row, col); }
    void correctArrayBox(const std::string& direction) { _search.correctArrayBox(direction); }
    // The standard search from a cell; answers its lines, row groups first.
    std::vector<Group> searchLinesFrom(const Cell& start) { return _search.searchFrom(start); }
    // The cell the fill is at; nothing reads it.
    void setSelectedBox(Cell cell) { _selectedBox = std::move(cell); }

    // --- blocks -------------------------------------------------------------------------------
    // The cell (row, col) takes the clip, kind and id of `box`; its place stays.
    void changeMatrix(int row, int col, const MagicBox& box) { _matrix.changeMatrix(row, col, box); }
    // One cell of the first fill: a weighted draw among the kinds that make no three in a row
    // with the cells left of it or above it. `index` is not used.
    void addUniqBox(MagicBox& cell, int index = 0);
    // A weighted draw among the drawn kinds in `allowed`; builds the block's clip at the cell.
    void addRandomBox(MagicBox& cell, const std::vector<std::string>& allowed);
    // The same among all six drawn kinds (the refill); the list has no effect.
    void addNewRandomBox(MagicBox& cell, const std::vector<std::string>& list = {});
    // The kind of a weighted draw among the drawn kinds not in `excluded`; builds nothing.
    std::string getRandomTypeBox(const std::vector<std::string>& excluded);
    // A block of `kind` in the cell under `point` (board-sprite pixels); null outside the board.
    Cell addNewBoxByType(const std::string& kind, gyrfal::Point point);
    // Removes the cell's clip (disposing it) and empties the cell.
    void deleteBox(MagicBox& cell);

    static std::optional<std::string> getIdBoxByType(const std::string& kind);
    static std::optional<std::string> getTypeBoxById(const std::string& id);
    static double getKoefDefaultByBoxType(const std::string& kind);

    // The cells of the kind of block id `id`, column 0 first, each column top to bottom.
    std::vector<Cell> getArrayBlockReplace(const std::string& id) const;
    // True when no orthogonal neighbour that exists has the cell's kind.
    bool checkUniqBoxByCell(const MagicBox& cell) const;
    // `count` distinct random cells die through the battle's board manager (dying clips, then
    // emptied); its fall, refill and rescan follow. Answers the cells.
    std::vector<Cell> explodeRandomBlocks(int count);

    // Takes the cell-text layer off the stage; a second call does nothing.
    void deleteCellTexts();

private:
    // Builds the clip of the cell's kind at its place in the board sprite. A kind without
    // pictures leaves the cell's kind and id set and its clip null, with a log line.
    void buildClip(MagicBox& cell);

    BoardMatrix _matrix;
    LineSearch _search{_matrix};
    std::weak_ptr<gyrfal::DisplayObjectContainer> _field;
    // Held by the stage; weak, so a stage that goes first takes it along.
    std::weak_ptr<gyrfal::Sprite> _cellTexts;
    std::weak_ptr<ManagerPuzzle> _managerPuzzle;
    Cell _selectedBox;
};
