// Five seeded battles of 100 swaps each (500 in all; one test per battle, so they run side by
// side): a bot makes random line-making swaps through the real touch path (taps and drags, after
// random pauses), a stand-in computer plays its best swap, and after every settled board the
// invariants are checked: no line left, no empty cell, only drawn kinds, every clip at its cell,
// nothing moving, nothing of a finished step left on the frame clock, and the lock open exactly
// for the human's turn.
#include "battle/BoardTestEnv.h"

#include <cstdlib>
#include <random>

#include "game/BlockKinds.h"
#include "game/LineSearch.h"
#include "game/MoveSearch.h"
#include "game/Puzzle.h"
#include "gyrfal/Juggler.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomSprite.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"

namespace battle_test {
namespace {

class BoardPlay : public BoardTest, public ::testing::WithParamInterface<int> {
public:
    // The computer's turn as the computer plays it (with a short pause): its best swap with the
    // clips moving over 0.3 s, then the board's scan; 18 blocks when it has no move.
    void computerTurn() {
        auto clock = game->gyrfal->juggler();
        clock->delayedCallOwned(
            &ownerTag,
            [this, clock] {
                auto& puzzle = Puzzle::instance();
                auto moves = MoveSearch::search(puzzle.matrix(), 2);
                MoveSearch::sort(moves);
                if (moves.empty()) {
                    puzzle.explodeRandomBlocks(18);
                    return;
                }
                auto one = moves.front().one, two = moves.front().two;
                auto a = one->object, b = two->object;
                BoardMatrix::exchange(*one, *two);
                one->id.clear();
                two->id.clear();
                const float ax = a->x(), ay = a->y();
                clock->tween(a, 0.3, "linear", &ownerTag)->moveTo(b->x(), b->y());
                auto t = clock->tween(b, 0.3, "linear", &ownerTag);
                t->moveTo(ax, ay);
                t->onComplete([this] { manager->startPuzzle(); });
                ++computerSwaps;
            },
            0.1);
    }

    void checkSettled() {
        SCOPED_TRACE("settle " + std::to_string(settles) + (GV::isTurnPlayer ? " human" : " computer"));
        auto& puzzle = Puzzle::instance();
        LineSearch search(puzzle.matrix());
        for (auto& row : *puzzle.getPuzzleField())
            for (auto& cell : row) {
                ASSERT_FALSE(cell->empty()) << cell->row << "," << cell->col;
                const auto& drawn = BlockKinds::drawn();
                ASSERT_NE(std::find(drawn.begin(), drawn.end(), cell->typeName), drawn.end()) << cell->typeName;
                ASSERT_TRUE(search.searchFrom(cell).empty()) << "a line left at " << cell->row << "," << cell->col;
                ASSERT_TRUE(cell->object);
                ASSERT_EQ(cell->object->parent(), static_cast<gyrfal::DisplayObjectContainer*>(field.get()));
                ASSERT_EQ(cell->object->x(), cell->point.x);
                ASSERT_EQ(cell->object->y(), cell->point.y);
            }
        ASSERT_EQ(manager->numDeadBox(), 0);
        ASSERT_EQ(manager->numTweens(), 0);
        ASSERT_EQ(GV::medalShowing, 0);
        // Nothing of the finished steps on the clock: only the attack that follows.
        ASSERT_EQ(manager->pendingSteps(), 0u);
        ASSERT_EQ(game->gyrfal->juggler()->numObjects(), 1u);
        ASSERT_EQ(field->numChildren(), 36 + 1);  // the blocks and the board's black square
        ASSERT_FALSE(manager->isPlayerMoveComplete());
    }

    int computerSwaps = 0;
    int settles = 0;
    int skippedTurns = 0;
};

TEST_P(BoardPlay, HundredRandomSwapsThroughTheTouchPathLeaveASoundBoard) {
    const int battle = GetParam();
    // The coarsest step the runtime allows (it clamps a frame to 0.1 s): the board's steps often
    // end several in one frame, and a battle's minutes pass in few frames.
    step = 0.1;
    const char* botSeed = std::getenv("VARDEMONT_BOARD_BOT_SEED");
    std::mt19937 bot(static_cast<unsigned>(battle) + (botSeed ? static_cast<unsigned>(std::atoi(botSeed)) : 2024u));
    host->onComputerTurn = [this] { computerTurn(); };
    host->computerMoves = [] { return !MoveSearch::search(Puzzle::instance().matrix(), 2).empty(); };
    // The armies' attack takes its time, then hands the turn to the other side. The settled
    // board is checked as the attack starts, when the frame that settled it has ended.
    GV::game_signals->attackOn.add([this] {
        game->gyrfal->juggler()->delayedCallOwned(
            &ownerTag,
            [this] {
                ++settles;
                checkSettled();
                if (HasFatalFailure()) return;
                // An evil line of the computer costs the human the turn it would get now.
                const bool toHuman = !GV::isTurnPlayer, skipped = toHuman && GV::skipPlayerTurn;
                manager->setPlayerTurn(toHuman);
                ASSERT_EQ(GV::isTurnPlayer, toHuman && !skipped);
                // The lock: open for the human; closed for the computer, except on a skipped
                // human turn, when touches still need the human on turn.
                ASSERT_EQ(manager->isPlayerMoveComplete(), GV::isTurnPlayer || skipped)
                    << "the lock for the next mover";
                if (skipped) ++skippedTurns;
            },
            0.05);
    });

    const int swapsPerBattle = 100;
    int swaps = 0, tapSwaps = 0, refusedTouches = 0, stuckTurns = 0;
    // A fresh board of the battle's seed.
    game->app->random().reseed(static_cast<std::uint64_t>(battle));
    // The first battles weigh the plain kinds evenly as the first levels do; the last ones
    // draw evil blocks too, and uneven kinds.
    if (battle == 4) GV::koefEvil = 0.3;
    if (battle == 5) {
        GV::koefAttack = 1, GV::koefDefense = 0.5, GV::koefFire = 0.8, GV::koefWater = 0.8;
        GV::koefEarth = 0.6, GV::koefEvil = 0.4;
    }
    newField();
    build();
    manager->setPlayerTurn(true);
    double readyAt = -1;
    const double limit = game->app->time() + 3600;
    while (swaps < swapsPerBattle) {
        ASSERT_LT(game->app->time(), limit) << "the battle stalled";
        frames(1);
        if (HasFatalFailure()) return;
        if (!GV::isTurnPlayer) {
            // An impatient player touches the board during the computer's turn.
            if (bot() % 97 == 0) {
                capture->clear();
                tapCell(static_cast<int>(bot() % 6), static_cast<int>(bot() % 6));
                ASSERT_FALSE(manager->selectedOne());
                auto played = sounds();
                ASSERT_EQ(std::count(played.begin(), played.end(), "move_blocks"), 0);
                ++refusedTouches;
            }
            continue;
        }
        if (!manager->isPlayerMoveComplete() || manager->numDeadBox() || manager->numTweens() || GV::medalShowing) {
            readyAt = -1;
            continue;
        }
        // The human's turn, the board idle: mostly a short pause, and now and then one past
        // the move check 1 s into the turn.
        if (readyAt < 0)
            readyAt = game->app->time() + (bot() % 4 == 0 ? std::uniform_real_distribution<double>(1.0, 1.2)(bot)
                                                          : std::uniform_real_distribution<double>(0, 0.1)(bot));
        if (game->app->time() < readyAt) continue;
        auto moves = MoveSearch::search(Puzzle::instance().matrix(), 1);
        if (moves.empty()) {
            // No move: the move check passes the turn or explodes blocks.
            ++stuckTurns;
            ASSERT_TRUE(runUntil(
                [] { return !GV::isTurnPlayer || !MoveSearch::search(Puzzle::instance().matrix(), 1).empty(); }, 60));
            readyAt = -1;
            continue;
        }
        const auto& move = moves[bot() % moves.size()];
        readyAt = -1;
        const int dr = move.two->row - move.one->row, dc = move.two->col - move.one->col;
        if (bot() % 2) {
            tapCell(move.one->row, move.one->col);
            tapCell(move.two->row, move.two->col);
            ++tapSwaps;
        } else {
            drag(move.one->row, move.one->col, 9.0f * dc, 9.0f * dr);
        }
        ASSERT_FALSE(manager->isPlayerMoveComplete()) << "the swap was not taken";
        ++swaps;
    }
    EXPECT_EQ(swaps, swapsPerBattle);
    EXPECT_GT(tapSwaps, 0);
    EXPECT_LT(tapSwaps, swaps);
    EXPECT_GT(computerSwaps, 0);
    EXPECT_GE(settles + skippedTurns, swaps);
    EXPECT_GT(refusedTouches, 0);
    EXPECT_EQ(gameOver, 0);
    std::printf(
        "[ figures  ] battle %d: %d swaps (%d by taps), %d computer swaps, %d settles, %d human turns without a move, "
        "%d skipped after an evil line, %d refused touches, %.0f s of play, %llu frames\n",
        battle, swaps, tapSwaps, computerSwaps, settles, stuckTurns, skippedTurns, refusedTouches, game->app->time(),
        static_cast<unsigned long long>(game->app->frameCount()));
}

INSTANTIATE_TEST_SUITE_P(FiveSeededBattles, BoardPlay, ::testing::Range(1, 6));

}  // namespace
}  // namespace battle_test
