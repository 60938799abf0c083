// The line search over the board matrix: a flood fill from a start cell through cells of its
// kind and uni blocks, its cells grouped by rows and by columns, then a straight-run check
// that empties every group holding a cell whose run is shorter than 3. One search runs at a
// time; the groups and the visit marks (MagicBox::verify) are its state. No display code.
#pragma once

#include <string>
#include <vector>

#include "game/BoardMatrix.h"

class LineSearch {
public:
    using Cell = BoardMatrix::Cell;
    using Group = std::vector<Cell>;

    // Borrows the matrix, which must outlive the search.
    explicit LineSearch(BoardMatrix& matrix) : _matrix(&matrix) {}

    // Row groups and column groups, in the order their rows (columns) were first reached;
    // callers empty both before a search.
    std::vector<Group> arrBoxHoriz;
    std::vector<Group> arrBoxVert;

    // Clears every visit mark and forgets the primary block.
    void clearVerify();
    // Puts the cell into the group of its row (column), or a new group at the end.
    void addBoxHoriz(const Cell& cell);
    void addBoxVert(const Cell& cell);
    // The depth-first fill from (row, col); joining cells go into both group lists.
    void SearchLines(int row, int col);
    // The run check: "horiz" for the row groups, anything else for the column groups.
    void correctArrayBox(const std::string& direction);

    // The standard search from `start`: empties the lists and the marks, seeds the start,
    // fills and checks both lists. Answers the lines, row groups first.
    std::vector<Group> searchFrom(const Cell& start);
    // The groups of more than 2 cells, row groups first, each list in its order.
    std::vector<Group> lines() const;

private:
    int runLength(const MagicBox& cell, int dRow, int dCol) const;
    static bool joins(const MagicBox& from, const MagicBox& next);

    BoardMatrix* _matrix;
    Cell _primary;
};
