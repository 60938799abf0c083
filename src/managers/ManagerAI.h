// The computer opponent (the right side). At the start of its turn it lists every line-making
// swap on the board (it may move evil blocks, never frozen ones), waits 0.5 s plus up to 0.5 s
// more, and plays the best of them with the level's skill as its chance, else the worst; the
// board pipeline does the rest. Without a move it breaks the deadlock by destroying 18 blocks.
// It also answers whether it could move at all (the human's no-move rule asks).
#pragma once

#include <memory>
#include <vector>

#include "game/IBoardComputer.h"
#include "game/MoveSearch.h"
#include "util/GameState.h"

class ManagerPuzzle;
class ScopedClock;

class ManagerAI : public GameSingleton<ManagerAI>, public IBoardComputer {
public:
    static constexpr double THINK_TIME = 0.5;        // seconds, plus a random share of up to as much
    static constexpr double SWAP_TIME = 0.3;
    static constexpr int EXPLODE_COUNT = MoveSearch::EXPLODE_COUNT;

    explicit ManagerAI(Token);
    ~ManagerAI() override;

    // IBoardComputer
    void startTurnAI() override;
    bool isTurnPossible() override;
    // The move hint is never shown, so there is none to take away.
    void helpTurnOff() override {}
    // Drops the thinking pause and a swap still on the clock with the board that asked.
    void removeAll() override;

    // The candidate list for a turn (the turn marked as the computer's; skipped while the right
    // life is out or the game is over) and for the question (skipped once the game is over).
    // A skipped search leaves the list as it was.
    void sortBoxByRowAndCol();
    void sortHelpBoxByRowAndCol();
    // The list, sorted (longest line first, then most rows touched; ties keep search order).
    const std::vector<MoveCandidate>& candidates() const { return _candidates; }

    // The move a roll in [0, 1) picks from a sorted list: the first when the roll is at most
    // the skill, else the last; null for an empty list.
    static const MoveCandidate* choose(const std::vector<MoveCandidate>& sorted, double roll, double skill);
    // The current level's skill (its "ai" value).
    static double skill();

    // End of the computer's swap: the board scans it.
    void moveComplete();

private:
    void selectBestTurn();
    void visualTurn(const MoveCandidate& move);
    void changeToPlayerTurn();
    // The clock of the battle whose board asks now (tagged with that battle's owner).
    ScopedClock* clockFor(const std::shared_ptr<ManagerPuzzle>& board);

    std::vector<MoveCandidate> _candidates;
    std::unique_ptr<ScopedClock> _clock;
    std::weak_ptr<ManagerPuzzle> _clockBoard;
};
