// The board's chance: the weighted draw of a block kind, the kinds a cell of the first fill may
// take, and the cells a random explosion destroys. Every draw comes from the board's seeded
// stream. No display code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/BoardMatrix.h"

class BlockDraw {
public:
    using Weight = std::function<double(const std::string& kind)>;

    // Each candidate gets a fresh uniform r and scores weight × r (0 for a weight of 0 or less);
    // the highest score wins, the first on a tie. When nothing scores above 0 the pick is even:
    // among the candidates that have a weight, else (every weight 0) among the non-evil
    // candidates, else among all. "" only for no candidates.
    static std::string draw(const std::vector<std::string>& candidates, const Weight& weight);
    // The drawn kinds (in draw order) that stand in `allowed`.
    static std::vector<std::string> drawnIn(const std::vector<std::string>& allowed);
    // The drawn kinds (in draw order) that are not in `excluded`.
    static std::vector<std::string> drawnNotIn(const std::vector<std::string>& excluded);
    // The drawn kinds less those that would make three in a row with the two cells to the
    // left, or three in a column with the two cells above.
    static std::vector<std::string> allowedForFill(const BoardMatrix& matrix, int row, int col);
    // `count` distinct cells (clamped to 0..36), each drawn evenly among those left, in draw order.
    static std::vector<BoardMatrix::Cell> randomCells(const BoardMatrix& matrix, int count);
};
