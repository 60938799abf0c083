// What the board asks of the spell side when it is torn down: the particle clean-up of the
// block bursts. Implemented by Bonus (a game singleton); the battle screen hands it to the board
// through IBoardHost::boardSpells. The spells' own calls into the board are the board's API
// (addDeadBox, deleteBox, verifyActionStacks, the Puzzle operations).
#pragma once

class IBoardSpells {
public:
    virtual ~IBoardSpells() = default;

    virtual void removeAll() = 0;
};
