// The human's input on the board through the real touch path: taps, drags, the refused
// blocks and edges, the swap and the swap back, and touches while the board may not be used.
#include "battle/BoardTestEnv.h"

#include "game/Puzzle.h"
#include "screens/elements/CustomClip.h"
#include "settings/GV.h"

namespace battle_test {
namespace {

TEST_F(BoardTest, BuildsAFullBoardWithoutLines) {
    build();
    for (const auto& row : board()) EXPECT_EQ(row.find('.'), std::string::npos) << row;
    EXPECT_TRUE(manager->isPlayerMoveComplete());
    EXPECT_EQ(manager->startPuzzle(), 0);
    // Every block has its clip at its cell, as the shipped atlases name and size them.
    for (auto& row : *Puzzle::instance().getPuzzleField())
        for (auto& cell : row) {
            ASSERT_TRUE(cell->object);
            EXPECT_EQ(cell->object->x(), cell->col * 71);
            EXPECT_EQ(cell->object->y(), cell->row * 71);
            EXPECT_EQ(cell->object->numFrames(), 1);
            EXPECT_EQ(cell->id, Puzzle::getIdBoxByType(cell->typeName));
        }
}

}  // namespace
}  // namespace battle_test
