// The human's input on the board through the real touch path: taps, drags, the refused
// blocks and edges, the swap and the swap back, and touches while the board may not be used.
#include "battle/BoardTestEnv.h"

#include <algorithm>

#include "game/Puzzle.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomSprite.h"
#include "settings/GV.h"

namespace battle_test {
namespace {

// No line; the one line-making swap is (1,5) up to (0,5). Evil at (5,0), frozen at (5,5).
const std::vector<std::string> kBoard = {"DEFWWA", "AWDEEW", "EADDFA", "EFWAWF", "WDWAWD", "VAEDFZ"};

// Runs on the plain fixture without setBoard, so it checks the board exactly as build() leaves it.
// A '.' in a row string marks an empty cell.
TEST_F(BoardTest, BuildsAFullBoardWithoutLines) {
    build();
    for (const auto& row : board()) EXPECT_EQ(row.find('.'), std::string::npos) << row;
    EXPECT_TRUE(manager->isPlayerMoveComplete());
    // The scan returns the number of lines it found, so 0 means the new board holds no ready-made
    // line.
    EXPECT_EQ(manager->startPuzzle(), 0);
    // Every block has its clip at its cell, as the shipped atlases name and size them.
    for (auto& row : *Puzzle::instance().getPuzzleField())
        for (auto& cell : row) {
            // Fatal on purpose: the checks below dereference the clip.
            ASSERT_TRUE(cell->object);
            // Clips sit in the board sprite's own coordinates, one cell every 71 px, so column 5
            // starts at 355.
            EXPECT_EQ(cell->object->x(), cell->col * 71);
            EXPECT_EQ(cell->object->y(), cell->row * 71);
            EXPECT_EQ(cell->object->numFrames(), 1);
            EXPECT_EQ(cell->id, Puzzle::getIdBoxByType(cell->typeName));
        }
    // The touch layer lies over the board sprite on the screen layer, at its size.
    ASSERT_TRUE(manager->touchLayer());
    EXPECT_EQ(manager->touchLayer()->parent(), layer.get());
    EXPECT_EQ(manager->touchLayer()->x(), 299);
    // Six cells of 71 px make 426, so the layer reaches 3 px past the last cell. Touches there
    // arrive but belong to no cell.
    EXPECT_EQ(manager->touchLayer()->width(), 429);
}

// One row of the table: a gesture, and what must hold directly after it, before any swap has had
// time to finish.
struct InputCase {
    const char* name;
    // Receives the fixture as its base class, because the derived one is only declared below. The
    // gestures therefore use nothing but the base's helpers and public members.
    std::function<void(BoardTest&)> act;
    bool swapped;  // "move_blocks" played and the lock closed
    bool lockOpen;
    // The selection afterwards: none, or that cell with its frame over it.
    std::optional<std::pair<int, int>> selected;
};

// Adds a repeatable starting position, so that many gestures can run within one test without
// influencing each other.
class BoardInput : public BoardTest {
public:
    // Tears down the previous board before building the next, then puts back the global turn and
    // game-over flags, which some table rows change and which outlive the manager. The fixed
    // layout goes in after build(), since build() fills the cells itself. The capture is cleared
    // last, so sounds from the setup cannot be taken for a swap.
    void fresh() {
        if (manager) manager->removeAll();
        build();
        setBoard(kBoard);
        GV::isTurnPlayer = true;
        GV::isGameOver = false;
        manager->setPlayerMoveComplete(true);
        frames(2);
        capture->clear();
    }
    // Recognises a swap by its sound, so it answers only for the time since the capture was last
    // cleared.
    bool swapStarted() const {
        auto s = sounds();
        return std::find(s.begin(), s.end(), "move_blocks") != s.end();
    }
    gyrfal::Point edge(int row, float dx, float dy) const {
        auto p = cellPoint(row, 5);
        return {p.x + dx, p.y + dy};
    }
};

// Runs each gesture on a fresh board and compares sound, lock, cells and selection with its row.
// Rows that end with a closed lock and no swap sound get only the first two checks.
TEST_F(BoardInput, InputTable) {
    // Half of it, 1.5 px, puts a tap in the middle of the strip: x = 299 + 426 + 1.5 = 726.5 is
    // still inside the layer, which ends at 728, yet 427.5 / 71 gives column 6, one past the last.
    const float strip = 429 - 71 * 6;  // the 3 px beyond the last cell
    // The drag rows pin the threshold from both sides: 6 px along one axis swaps, 5 px does not,
    // and 6 px along both axes gives no direction. The last row clears the capture after starting
    // its swap, so its "no swap" means that the later touches started no second one.
    const std::vector<InputCase> cases = {
        {"tap selects a plain block", [](BoardTest& t) { t.tapCell(2, 2); }, false, true, {{2, 2}}},
        {"tap, tap a neighbour: swap", [](BoardTest& t) { t.tapCell(2, 2), t.tapCell(2, 1); }, true, false, {}},
        {"tap, tap a cell that is no neighbour",
         [](BoardTest& t) { t.tapCell(2, 2), t.tapCell(2, 4); }, false, true, {}},
        {"tap, tap the diagonal neighbour", [](BoardTest& t) { t.tapCell(2, 2), t.tapCell(3, 3); }, false, true, {}},
        {"tap, tap the same cell", [](BoardTest& t) { t.tapCell(2, 2), t.tapCell(2, 2); }, false, true, {{2, 2}}},
        {"tap, tap the strip right of the last cell",
         [=](BoardTest& t) { t.tapCell(2, 5), t.tapAt({299 + 426 + strip / 2, 328 + 2 * 71 + 35}); }, false, true, {}},
        {"tap, tap the strip below the last cell",
         [=](BoardTest& t) { t.tapCell(5, 2), t.tapAt({299 + 2 * 71 + 35, 328 + 426 + strip / 2}); }, false, true, {}},
        {"tap an evil block", [](BoardTest& t) { t.tapCell(5, 0); }, false, true, {}},
        {"tap a frozen block", [](BoardTest& t) { t.tapCell(5, 5); }, false, true, {}},
        {"tap, tap an evil neighbour", [](BoardTest& t) { t.tapCell(5, 1), t.tapCell(5, 0); }, false, true, {}},
        {"tap, tap a frozen neighbour", [](BoardTest& t) { t.tapCell(5, 4), t.tapCell(5, 5); }, false, true, {}},
        {"drag 6 px left swaps with the left neighbour", [](BoardTest& t) { t.drag(2, 2, -6, 0); }, true, false, {}},
        {"drag 6 px down", [](BoardTest& t) { t.drag(2, 2, 0, 6); }, true, false, {}},
        {"drag 5 px left does nothing", [](BoardTest& t) { t.drag(2, 2, -5, 0); }, false, true, {{2, 2}}},
        {"drag 6 px left and 6 px up does nothing", [](BoardTest& t) { t.drag(2, 2, -6, -6); }, false, true, {{2, 2}}},
        {"drag left from column 0 keeps the selection",
         [](BoardTest& t) { t.drag(2, 0, -20, 0); }, false, true, {{2, 0}}},
        {"drag onto an evil neighbour", [](BoardTest& t) { t.drag(5, 1, -10, 0); }, false, true, {}},
        {"drag onto a frozen neighbour", [](BoardTest& t) { t.drag(5, 4, 10, 0); }, false, true, {}},
        {"drag that begins on an evil block", [](BoardTest& t) { t.drag(5, 0, 10, 0); }, false, true, {}},
        {"tap in the computer's turn",
         [](BoardTest& t) { GV::isTurnPlayer = false, t.tapCell(2, 2), t.tapCell(2, 1); }, false, true, {}},
        {"tap after the game is over",
         [](BoardTest& t) { GV::isGameOver = true, t.tapCell(2, 2), t.tapCell(2, 1); }, false, true, {}},
        {"tap while the board is locked",
         [](BoardTest& t) { t.manager->setPlayerMoveComplete(false), t.tapCell(2, 2), t.tapCell(2, 1); }, false,
         false, {}},
        {"touches during a swap", [](BoardTest& t) { t.tapCell(2, 2), t.tapCell(2, 1), t.capture->clear(),
                                                       t.tapCell(3, 3), t.tapCell(3, 4); }, false, false, {}},
    };
    for (const auto& c : cases) {
        fresh();
        // Taken after fresh() and before the gesture, so a refused touch can be shown to leave the
        // cells alone.
        const auto before = board();
        c.act(*this);
        EXPECT_EQ(swapStarted(), c.swapped) << c.name;
        EXPECT_EQ(manager->isPlayerMoveComplete(), c.lockOpen) << c.name;
        // Left out while the lock is closed, because a running swap has already exchanged the
        // cells in the matrix.
        if (!c.swapped && c.lockOpen) {
            EXPECT_EQ(board(), before) << c.name;
        }
        if (c.selected) {
            auto cell = Puzzle::instance().getBoxByField(c.selected->first, c.selected->second);
            EXPECT_EQ(manager->selectedOne(), cell) << c.name;
            // Fatal, since the frame is dereferenced next; a failure here also ends the remaining
            // rows.
            ASSERT_TRUE(manager->selectionFrame()) << c.name;
            EXPECT_EQ(manager->selectionFrame()->x(), cell->object->x()) << c.name;
            EXPECT_EQ(manager->selectionFrame()->y(), cell->object->y()) << c.name;
            EXPECT_EQ(manager->selectionFrame()->parent(), static_cast<gyrfal::DisplayObjectContainer*>(field.get()))
                << c.name;
        } else if (!c.swapped && c.lockOpen) {
            EXPECT_FALSE(manager->selectedOne()) << c.name;
            EXPECT_FALSE(manager->selectionFrame()) << c.name;
        }
        // A swap takes the frame away as it starts, not when the clips arrive.
        if (c.swapped) {
            EXPECT_FALSE(manager->selectionFrame()) << c.name;
        }
    }
}

// Follows a refused swap through both halves: 0.3 s forward, the fail sound, then 0.3 s back
// before the lock opens.
TEST_F(BoardInput, ASwapThatClearsNothingGoesBack) {
    fresh();
    const auto before = board();
    // Kept by identity, because equal letters at the end would not show that the same two clips
    // returned to their cells.
    auto clipA = Puzzle::instance().getBoxByField(2, 2)->object;
    auto clipB = Puzzle::instance().getBoxByField(2, 1)->object;
    tapCell(2, 2);
    // The touch is handled at the start of the next frame, whose step the tweens already take.
    const double t0 = game->app->time();
    // Only the press is sent here; the release waits until the undo is over, which shows that the
    // swap starts on the press.
    pointer(runtime::BackendEvent::Kind::PointerDown, cellPoint(2, 1));
    frames(1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"move_blocks"}));
    EXPECT_FALSE(manager->isPlayerMoveComplete());
    // The matrix holds the exchange at once; the clips move over 0.3 s.
    EXPECT_EQ(Puzzle::instance().getBoxByField(2, 1)->object, clipA);
    // Negative means not seen yet, so each time is recorded once, at the first frame where its
    // condition holds.
    double failAt = -1, openAt = -1;
    runUntil([&] {
        if (failAt < 0 && sounds().size() == 2) failAt = game->app->time() - t0;
        if (openAt < 0 && manager->isPlayerMoveComplete()) openAt = game->app->time() - t0;
        return openAt >= 0;
    });
    pointer(runtime::BackendEvent::Kind::PointerUp, cellPoint(2, 1));
    frames(1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"move_blocks", "turn_fail"}));
    const double frame = 1.0 / 64;
    // Events can only be seen on whole frames. At 64 frames a second 0.3 s is 19.2 frames, so the
    // earliest sighting is frame 20, at 0.3125 s, within the limit of 0.33125. The tiny margin
    // below absorbs rounding in the summed time.
    EXPECT_GE(failAt, 0.3 - 1e-9);
    EXPECT_LE(failAt, 0.3 + 2 * frame);
    EXPECT_GE(openAt, 0.6 - 1e-9);
    // One frame more than above, since the way back starts only after the way forward has ended on
    // a frame of its own.
    EXPECT_LE(openAt, 0.6 + 3 * frame);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(clipA->x(), 2 * 71);
    EXPECT_EQ(clipB->x(), 71);
    EXPECT_EQ(Puzzle::instance().getBoxByField(2, 2)->object, clipA);
    EXPECT_EQ(manager->pendingSteps(), 0u);
    // Same turn: no hand-over, no value changed, and the human may touch again.
    EXPECT_TRUE(host->turnFrames.empty());
    EXPECT_TRUE(host->defaultParams.empty());
    EXPECT_EQ(mana.size(), 0u);
    // Tries a real touch as well, since an open lock alone would not prove that input is accepted.
    tapCell(3, 3);
    EXPECT_EQ(manager->selectedOne(), Puzzle::instance().getBoxByField(3, 3));
}

// Makes the same line-making swap by both gestures, so only the gesture can explain the
// difference. Moving the W up turns row 0 from DEFWWA into DEFWWW. The 8 px drag is beyond the 6
// px threshold.
TEST_F(BoardInput, TapSwapsLeaveTheReturnFlagSetAndDragsClearIt) {
    fresh();
    tapCell(1, 5);
    tapCell(0, 5);
    EXPECT_TRUE(swapStarted());
    EXPECT_TRUE(manager->isReturnTurn());
    fresh();
    drag(1, 5, 0, -8);
    EXPECT_TRUE(swapStarted());
    EXPECT_FALSE(manager->isReturnTurn());
}

// The two cells are not neighbours, so the second tap starts no swap and the board stays open, yet
// both touches count. In the computer's turn the count stays at 2.
TEST_F(BoardInput, TheComputerHintGoesAtEveryTouchDown) {
    fresh();
    tapCell(2, 2);
    tapCell(4, 4);
    EXPECT_EQ(host->hintsOff, 2);
    GV::isTurnPlayer = false;
    tapCell(2, 2);
    EXPECT_EQ(host->hintsOff, 2);
}

}  // namespace
}  // namespace battle_test
