// The block particles' side of the battle: the board asks it to clear them when it is torn
// down. Its burst from a board cell towards the battle screen's indicator of the block's kind
// is not played in the game.
#pragma once

#include <optional>
#include <string>

#include "game/IBoardSpells.h"
#include "util/GameState.h"

class MagicBox;

class Bonus : public GameSingleton<Bonus>, public IBoardSpells {
public:
    explicit Bonus(Token) {}

    // Stops and removes every block particle burst.
    void removeAll() override;
    // A burst of the cell's block kind from its block towards the battle screen's point for
    // that kind (IBoardHost::getPointManaByType); a burst in place when the screen gives none.
    void showParticle(const MagicBox& cell);
    // The block id of a block kind; none for "" and anything else.
    static std::optional<std::string> getIDBlock(const std::string& kind);
};
