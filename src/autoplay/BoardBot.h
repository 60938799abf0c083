// The autoplay's player: it looks at the board matrix the way the rules see it (block kinds only)
// and picks a swap as the computer does, the best one with its skill as the chance and else the
// worst; the move is then played with a finger through the game driver's touch path.
#pragma once

#include <optional>

#include "game/BoardMatrix.h"
#include "gyrfal/Geometry.h"

class GameDriver;

class BoardBot {
public:
    struct Move {
        int fromRow = 0, fromCol = 0, toRow = 0, toCol = 0;
    };

    explicit BoardBot(double skill) : _skill(skill) {}

    // The human's (side 1) swap the bot would play on this board with this roll in [0, 1);
    // none without a line-making swap. The matrix is unchanged afterwards.
    std::optional<Move> choose(BoardMatrix& matrix, double roll) const;

    // Where a finger touches a cell: its centre in design space.
    static gyrfal::Point cellPoint(int row, int col);

    // The gesture of a move, one step a frame: down on the block, over to its neighbour, up.
    // Answers true once the finger is up.
    bool drag(GameDriver& driver, const Move& move, int step) const;

    double skill() const { return _skill; }

private:
    double _skill;
};
