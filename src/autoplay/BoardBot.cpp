// The bot's choice over the matrix and its finger on the board.
#include "autoplay/BoardBot.h"

#include "GameDriver.h"
#include "game/MoveSearch.h"
#include "managers/ManagerAI.h"
#include "screens/ScreenGame.h"

// Turns a board into one swap and that swap into touches: the sorted candidates and the caller's
// roll settle the cells, cellPoint maps them to design space, and drag plays them over successive
// calls with steps 0, 1 and 2.
std::optional<BoardBot::Move> BoardBot::choose(BoardMatrix& matrix, double roll) const {
    auto candidates = MoveSearch::search(matrix, 1);
    MoveSearch::sort(candidates);
    const MoveCandidate* pick = ManagerAI::choose(candidates, roll, _skill);
    if (!pick) return std::nullopt;
    return Move{pick->one->row, pick->one->col, pick->two->row, pick->two->col};
}

gyrfal::Point BoardBot::cellPoint(int row, int col) {
    const float half = BoardMatrix::BOX_SIZE / 2.0f;
    return {ScreenGame::FIELD_X + col * BoardMatrix::BOX_SIZE + half, ScreenGame::FIELD_Y + row * BoardMatrix::BOX_SIZE + half};
}

// No progress is kept here, so the caller counts the steps up and passes the same move each time;
// any step past 1 lifts the finger over the target cell.
bool BoardBot::drag(GameDriver& driver, const Move& move, int step) const {
    const auto from = cellPoint(move.fromRow, move.fromCol);
    const auto to = cellPoint(move.toRow, move.toCol);
    switch (step) {
        case 0:
            driver.touchDown(from.x, from.y);
            return false;
        case 1:
            driver.touchMove(to.x, to.y);
            return false;
        default:
            driver.touchUp(to.x, to.y);
            return true;
    }
}
