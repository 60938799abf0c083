// What the board manager asks of the battle it plays in. Implemented by the battle screen
// (ScreenGame), which owns the board manager for one battle; tests use a double.
//
// The board's other outward calls are signals on GV::game_signals, not calls here: `mana` per
// cleared line (or cell), `magicOn` / `attackOn` when the board settles, `gameOver` at a
// hand-over with a life at 0, `antiFreez` from the freeze counter.
#pragma once

#include <optional>
#include <string>

#include "gyrfal/Geometry.h"

class IBoardComputer;
class IBoardSpells;

class IBoardHost {
public:
    virtual ~IBoardHost() = default;

    // The turn marker of side 1 (left) or 2 (right): frame 0 waiting, 1 on turn, 2 turn lost.
    virtual void setTurnFrame(int player, int frame) = 0;
    // "defence" or "attack": the side on turn gets that value back to its start value.
    virtual void setDefaultParam(const std::string& param) = 0;
    // Full mana slots of both sides queue their spells (called when the board settles).
    virtual void checkMagicFully(int player) = 0;
    // A medal of `id` ("block_fire", ..., "vampire") for side `player` at a stage point. While
    // medals show, GV::medalShowing is above 0; the last one's end calls verifyActionStacks.
    virtual void checkMedal(int player, const std::string& id, gyrfal::Point medalPoint) = 0;

    // Where a particle of a block kind would land on the stage: the spell icon of its magic
    // for mana blocks, beside the value line for attack, defence and life (uni) blocks, the
    // left avatar for evil; none for other kinds. Only Bonus::showParticle asks.
    virtual std::optional<gyrfal::Point> getPointManaByType(const std::string& typeBox) {
        (void)typeBox;
        return std::nullopt;
    }

    // The battle's computer opponent and spell layer; null when there is none (the board then
    // skips the call).
    virtual IBoardComputer* boardComputer() = 0;
    virtual IBoardSpells* boardSpells() = 0;
};
