// Trial swaps in place, their lines recorded; the sort and the no-move rule.
#include "game/MoveSearch.h"

#include <algorithm>

#include "game/BlockKinds.h"

// Finds moves by making each swap on the real matrix, searching for lines from the cell the block
// moved to, and swapping back. The matrix is therefore briefly altered and must not be read
// elsewhere meanwhile. One swap can yield several candidates, one per line, and they come back
// unranked until sort() is called.
bool MoveSearch::isPermittedBlock(const std::string& kind, int side) {
    if (side == 1) return kind != BlockKinds::FREEZ && kind != BlockKinds::EVIL;
    if (side == 2) return kind != BlockKinds::FREEZ;
    return true;
}

void MoveSearch::searchRelated(LineSearch& search, const BoardMatrix::Cell& one, const BoardMatrix::Cell& two,
                               std::vector<MoveCandidate>& out) {
    // Copied before the exchange, because afterwards `one` holds the neighbour's block.
    const std::string type = one->typeName;
    BoardMatrix::exchange(*one, *two);
    // Only lines through `two` are sought; what the other block would complete at `one` belongs to
    // the trial in the opposite direction.
    for (const auto& line : search.searchFrom(two))
        out.push_back({one, two, static_cast<int>(line.size()), static_cast<int>(search.arrBoxHoriz.size()), type});
    BoardMatrix::exchange(*one, *two);
}

std::vector<MoveCandidate> MoveSearch::search(BoardMatrix& matrix, int side) {
    std::vector<MoveCandidate> out;
    if (!matrix.built()) return out;
    LineSearch search(matrix);
    static constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // below, above, right, left
    for (int col = BoardMatrix::COLS - 1; col >= 0; --col)
        for (int row = BoardMatrix::ROWS - 1; row >= 0; --row) {
            auto one = matrix.getBoxByField(row, col);
            if (!isPermittedBlock(one->typeName, side)) continue;
            for (const auto& s : steps) {
                auto two = matrix.getBoxByField(row + s[0], col + s[1]);
                if (!two || (side == 1 && !isPermittedBlock(two->typeName, side))) continue;
                searchRelated(search, one, two, out);
            }
        }
    return out;
}

void MoveSearch::sort(std::vector<MoveCandidate>& candidates) {
    // As (len, lenGroup), the order is (4, 2), (4, 1), (3, 5): a longer line beats any number of
    // groups.
    std::stable_sort(candidates.begin(), candidates.end(), [](const MoveCandidate& a, const MoveCandidate& b) {
        if (a.len != b.len) return a.len > b.len;
        return a.lenGroup > b.lenGroup;
    });
}

MoveSearch::NoMove MoveSearch::noMoveRule(bool humanCanMove, bool computerCanMove) {
    if (humanCanMove) return NoMove::None;
    return computerCanMove ? NoMove::PassTurn : NoMove::Explode;
}
