// The move search over the board matrix: every swap of two neighbours that makes a line
// through the block that moved, tried in place and undone, for the human (side 1) or the
// computer (side 2); its sort; and the rule for a side without a move. No display code.
#pragma once

#include <string>
#include <vector>

#include "game/BoardMatrix.h"
#include "game/LineSearch.h"

// One line that a swap would make.
struct MoveCandidate {
    BoardMatrix::Cell one;  // the cell of the block that moves
    BoardMatrix::Cell two;  // the neighbour cell it moves to
    int len = 0;            // the line's length
    int lenGroup = 0;       // row groups of that search, emptied ones included
    std::string type;       // the moving block's kind
};

class MoveSearch {
public:
    // False when the kind is closed for the side: side 1 may move neither frozen nor evil
    // blocks, side 2 no frozen ones; any other side moves everything.
    static bool isPermittedBlock(const std::string& kind, int side);

    // Every candidate, columns 5 to 0 and in each rows 5 to 0, neighbours below, above, right,
    // left. Side 1 tries only pairs whose both blocks it may move; side 2 (the computer) may
    // move a block onto any neighbour, frozen ones included. The matrix is as before afterwards.
    static std::vector<MoveCandidate> search(BoardMatrix& matrix, int side);
    // One trial: `one` and `two` exchange, the lines through `two` are recorded, they exchange back.
    static void searchRelated(LineSearch& search, const BoardMatrix::Cell& one, const BoardMatrix::Cell& two,
                              std::vector<MoveCandidate>& out);
    // By len, then lenGroup, both descending; equal candidates keep their search order.
    static void sort(std::vector<MoveCandidate>& candidates);

    // What a move check does when the human has no line-making swap.
    enum class NoMove { None, PassTurn, Explode };
    // None when the human can move; the turn passes when the computer can; otherwise blocks
    // explode, whatever waits in the spell stacks, so no battle is left without a move.
    static NoMove noMoveRule(bool humanCanMove, bool computerCanMove);
    // Blocks destroyed when neither side can move.
    static constexpr int EXPLODE_COUNT = 18;
};
