// Block particle bursts for the battle.
#include "game/Bonus.h"

#include "game/BlockKinds.h"
#include "game/IBoardHost.h"
#include "game/Puzzle.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "managers/ManagerPuzzle.h"
#include "particles/Particles.h"
#include "runtime/DebugLog.h"
#include "screens/elements/CustomClip.h"
#include "vo/MagicBox.h"

// Turns a board cell into a particle burst: its kind gives the block id, its clip or fixed point
// the start, and the battle's host an optional target. Without a manager, field or host the burst
// still plays, with less to go on.
void Bonus::removeAll() { Particles::instance().removeAll(); }

void Bonus::showParticle(const MagicBox& cell) {
    auto id = getIDBlock(cell.typeName);
    if (!id) {
        runtime::debugLog("Bonus.showParticle() no block in the cell " + std::to_string(cell.row) + ", " +
                          std::to_string(cell.col));
        return;
    }
    auto manager = Puzzle::instance().managerPuzzle();
    const auto& field = manager ? manager->field() : nullptr;
    gyrfal::Point start{cell.point.x, cell.point.y};
    // The clip's own position wins, because a clip can stand away from its cell's fixed point.
    if (cell.object) start = {cell.object->x(), cell.object->y()};
    // Clip and cell positions are relative to the field: (213, 142) in a field at (100, 50) starts
    // at (313, 192).
    if (field) start = {start.x + field->x(), start.y + field->y()};
    std::optional<gyrfal::Point> target;
    if (auto* host = manager ? manager->host() : nullptr) target = host->getPointManaByType(cell.typeName);
    Particles::instance().createParticleBox(*id, start, target);
}

std::optional<std::string> Bonus::getIDBlock(const std::string& kind) { return BlockKinds::idOf(kind); }
