// What the board asks of the computer opponent. Implemented by ManagerAI (a game singleton);
// the battle screen hands it to the board through IBoardHost::boardComputer. Tests use a double.
#pragma once

class IBoardComputer {
public:
    virtual ~IBoardComputer() = default;

    // The hand-over gave the computer the turn: think, then swap (ending in startPuzzle of the
    // board manager), or explode blocks when there is no move.
    virtual void startTurnAI() = 0;
    // Whether the computer has a line-making swap now (the human's no-move rule asks).
    virtual bool isTurnPossible() = 0;
    // The human touched the board: hide any move hint.
    virtual void helpTurnOff() = 0;
    // The board is torn down.
    virtual void removeAll() = 0;
};
