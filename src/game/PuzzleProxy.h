// Beside the board model: the human's move search and the rules for a board on which he has no
// move (the turn passes to the computer, or 18 blocks explode), the closed blocks of both
// sides, the particle colour of block kinds, block ids and medals, and the avatar frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/LineSearch.h"
#include "game/MoveSearch.h"
#include "util/GameState.h"

class PuzzleProxy : public GameSingleton<PuzzleProxy> {
public:
    explicit PuzzleProxy(Token) {}

    // True when the human has a line-making swap; otherwise the no-move rule has been applied
    // (turn to the computer, or the explosion) and the answer is false. False, with nothing
    // done, once the battle is over.
    bool isTurnPossible();
    // False when the kind is closed for side 1 (frozen, evil) or side 2 (frozen).
    static bool isPermittedBlock(const std::string& kind, int side) { return MoveSearch::isPermittedBlock(kind, side); }
    // The human's move search on the battle's board, sorted; while the battle is over the list
    // stays as it was.
    const std::vector<MoveCandidate>& sortHelpBoxByRowAndCol();
    const std::vector<MoveCandidate>& variants() const { return _arrVariants; }
    // One trial: `one` and `two` exchange, the lines through `two` join the list, they exchange back.
    void searchRelated(const BoardMatrix::Cell& one, const BoardMatrix::Cell& two);
    // The turn to the computer.
    void changePlayer();
    // The colour of a kind, block id or medal name (GV::dicColors); 0 for anything else.
    static std::uint32_t getColorByMagic(const std::string& name);
    // "Human" 0, "Ork" 1, "Elf" 2, "Evil" 3, anything else 0.
    static double getFrameAvatar(const std::string& race);
    // Lines standing on the board without a swap, from every cell side 1 may move (columns and
    // rows from 5 to 0, uni blocks skipped), the visit marks kept between searches. Unused.
    std::vector<LineSearch::Group> getPuzzleVariants();

private:
    std::vector<MoveCandidate> _arrVariants;
};
