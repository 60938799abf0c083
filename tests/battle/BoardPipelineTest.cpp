// The turn pipeline: the scan's signals, medals and achievements, the dying clips, the fall and
// refill, the medals holding the board, the end-of-board check, the hand-over with its freeze
// counter and game-over test, the no-move rules, and the teardown.
#include "battle/BoardTestEnv.h"

#include <algorithm>
#include <set>

#include "game/BlockKinds.h"
#include "game/LineSearch.h"
#include "game/Puzzle.h"
#include "game/PuzzleProxy.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/MoneyManagement.h"

namespace battle_test {
namespace {

// No line and nobody can move; the tests overwrite cells of it.
const std::vector<std::string> kStill = {"DEFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"};

class BoardPipeline : public BoardTest {
public:
    void SetUp() override {
        BoardTest::SetUp();
        build();
        setBoard(kStill);
        capture->clear();
    }
    // Scans `rows` at once, as a swap's end would; answers the lines.
    int scan(const std::vector<std::string>& rows) {
        setBoard(rows);
        mana.clear();
        host->medals.clear();
        capture->clear();
        return manager->startPuzzle();
    }
    bool idle() const {
        return manager->numDeadBox() == 0 && manager->numTweens() == 0 && GV::medalShowing == 0;
    }
    // Until the board has settled and stays still (cascades included).
    void settle() {
        ASSERT_TRUE(runUntil([&] { return idle(); }));
        frames(2);
        ASSERT_TRUE(runUntil([&] { return idle(); }));
    }
    bool full() const {
        for (const auto& r : board())
            if (r.find('.') != std::string::npos) return false;
        return true;
    }
    std::size_t count(const std::vector<std::string>& list, const std::string& s) const {
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), s));
    }
    gyrfal::Point centre(int row, int col) const { return {299.0f + col * 71 + 36, 328.0f + row * 71 + 36}; }
    std::shared_ptr<SpellVO> spell() { return GV::gamesettings->getSpellVO("fire", "random"); }
};

TEST_F(BoardPipeline, AnLOfFireGivesTwoLinesOfThreeAndFiveDyingBlocks) {
    EXPECT_EQ(scan({"FFFWWA", "FWDEED", "FADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 2);
    EXPECT_EQ(mana, (std::vector<Mana>{{1, "block_fire", 1, 3}, {1, "block_fire", 1, 3}}));
    EXPECT_EQ(manager->numDeadBox(), 5);
    EXPECT_EQ(board()[0].substr(0, 3), "...");
    EXPECT_EQ(board()[2][0], '.');
    EXPECT_FALSE(manager->isPlayerMoveComplete());
    EXPECT_EQ(MoneyManagement::instance().tmpScoreBlocks(), 5);
    // Dying clips at 30 frames a second, then the refill: five new blocks and no fall.
    ASSERT_TRUE(runUntil([&] { return manager->numDeadBox() == 0; }));
    EXPECT_EQ(manager->numTweens(), 5);
    EXPECT_TRUE(full());
    settle();
    EXPECT_TRUE(full());
}

TEST_F(BoardPipeline, AUniBlockTurnsTheScanToOneSignalPerCell) {
    EXPECT_EQ(scan({"FUFWWA", "AWDEED", "EADDFD", "EFWAWA", "WDWAWA", "DAEDFA"}), 2);
    EXPECT_EQ(mana, (std::vector<Mana>{{1, "block_fire", 1, 1},
                                       {1, "block_uni", 2, 1},
                                       {1, "block_fire", 1, 1},
                                       {1, "block_attack", 1, 1},
                                       {1, "block_attack", 1, 1},
                                       {1, "block_attack", 1, 1}}));
    ASSERT_EQ(host->medals.size(), 1u);
    EXPECT_EQ(host->medals[0].id, "vampire");
    EXPECT_EQ(host->medals[0].point, centre(0, 1));
}

TEST_F(BoardPipeline, ALineOfFivePopsTwoMedalsAndFiveBlocksOnEitherSide) {
    for (bool human : {true, false}) {
        GV::isTurnPlayer = human;
        const int side = human ? 1 : 2;
        settle();
        EXPECT_EQ(scan({"DEFWWA", "AWDEED", "EADDFA", "AAAAAF", "WDWAWD", "DAEDFE"}), 1);
        EXPECT_EQ(mana, (std::vector<Mana>{{side, "block_attack", 1, 5}}));
        ASSERT_EQ(host->medals.size(), 2u);
        EXPECT_EQ(host->medals[0].id, "block_attack");
        EXPECT_EQ(host->medals[0].player, side);
        EXPECT_EQ(host->medals[0].point, centre(3, 3));
        EXPECT_EQ(host->medals[1].point, centre(3, 4));
        EXPECT_EQ(achievements(), (std::vector<std::string>{"5 Blocks"}));
    }
}

TEST_F(BoardPipeline, TheRowZeroRowOneCaseAtScanLevel) {
    // The search from (0,0) gives only the row-1 line, since (0,4) belongs to its region; once
    // that line is cleared, the search from (0,1) finds row 0 on its own.
    auto& puzzle = Puzzle::instance();
    setBoard({"FFFWFA", "ADFFFE", "EADDWA", "EFWAEF", "WDWAWD", "DAEDFE"});
    auto lines = puzzle.searchLinesFrom(puzzle.getBoxByField(0, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front()->row, 1);
    EXPECT_EQ(scan({"FFFWFA", "ADFFFE", "EADDWA", "EFWAEF", "WDWAWD", "DAEDFE"}), 2);
    EXPECT_EQ(mana, (std::vector<Mana>{{1, "block_fire", 1, 3}, {1, "block_fire", 1, 3}}));
    EXPECT_EQ(board()[0], "...WFA");
    EXPECT_EQ(board()[1], "AD...E");
}

TEST_F(BoardPipeline, OnlyTheBoardsOwnDyingClipsCount) {
    EXPECT_EQ(scan({"FFFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    ASSERT_EQ(manager->numDeadBox(), 3);
    // A spell hands the end of its own dying clip: taken away, not counted.
    auto clip = GV::elementsCreator->addClip(BlockKinds::WATER + "Dead", *field, nullptr, gyrfal::Point{0, 0}, 30);
    manager->deleteDeadBox(clip);
    manager->deleteDeadBox(nullptr);
    EXPECT_EQ(manager->numDeadBox(), 3);
    EXPECT_FALSE(clip->parent());
    settle();
    EXPECT_TRUE(full());
}

TEST_F(BoardPipeline, ABlockWithoutPicturesStillDiesAndTheBoardGoesOn) {
    setBoard(kStill);
    for (int c = 0; c < 3; ++c) {
        auto cell = Puzzle::instance().getBoxByField(0, c);
        Puzzle::instance().deleteBox(*cell);
        cell->typeName = "AssetPuzzleBoxPink";  // a kind the atlases do not hold
    }
    mana.clear();
    EXPECT_EQ(manager->startPuzzle(), 1);
    EXPECT_EQ(logCount("ManagerPuzzle.addDeadBox() no dying clip"), 3u);
    ASSERT_TRUE(runUntil([&] { return attackOn > 0; }));
    EXPECT_TRUE(full());
}

TEST_F(BoardPipeline, FrozenLinesDieWithoutEffect) {
    EXPECT_EQ(scan({"ZZZZWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    EXPECT_EQ(mana, (std::vector<Mana>{{1, "", 0, 4}}));
    EXPECT_TRUE(host->medals.empty());
    EXPECT_EQ(manager->numDeadBox(), 4);
    EXPECT_EQ(MoneyManagement::instance().tmpScoreBlocks(), 0);
}

TEST_F(BoardPipeline, LongChainCountsTheHumansLinesOfOneTurn) {
    manager->setPlayerTurn(true);
    // Three lines in one scan: the achievement after the third, and the count starts again.
    EXPECT_EQ(scan({"FFFWWA", "FWDEED", "FADDFD", "EFWAWA", "WDWAWA", "DAEDFA"}), 3);
    EXPECT_EQ(achievements(), (std::vector<std::string>{"Long Chain"}));
    EXPECT_EQ(manager->groupBlocks(), 0);
    // Whatever the cascades add, every third line of the turn sends it once more.
    capture->clear();
    mana.clear();
    settle();
    const auto more = static_cast<std::size_t>(mana.size());
    EXPECT_EQ(count(achievements(), "Long Chain"), more / 3);
    EXPECT_EQ(static_cast<std::size_t>(manager->groupBlocks()), more % 3);
    // A new turn starts the count at 0; the computer's lines never count.
    manager->setPlayerTurn(false);
    EXPECT_EQ(manager->groupBlocks(), 0);
    EXPECT_EQ(scan({"FFFWWA", "FWDEED", "FADDFD", "EFWAWA", "WDWAWA", "DAEDFA"}), 3);
    EXPECT_EQ(count(achievements(), "Long Chain"), 0u);
    EXPECT_EQ(manager->groupBlocks(), 0);
}

TEST_F(BoardPipeline, ARefillThatEndsDuringAMedalWaitsForIt) {
    EXPECT_EQ(scan({"DEFWWA", "AWDEED", "EADDFA", "AAAAWF", "WDWAWD", "DAEDFE"}), 1);
    ASSERT_EQ(GV::medalShowing, 1);
    const double t0 = game->app->time();
    // The refill is over long before the medal.
    ASSERT_TRUE(runUntil([&] { return manager->numDeadBox() == 0 && manager->numTweens() == 0; }));
    EXPECT_LT(game->app->time() - t0, 1.0);
    EXPECT_TRUE(full());
    runSeconds(1.4 - (game->app->time() - t0));
    EXPECT_EQ(attackOn + magicOn, 0);
    EXPECT_EQ(manager->verifyActionStacks(), 0);  // still on show: nothing
    EXPECT_EQ(attackOn + magicOn, 0);
    // The medal's end runs the end-of-board check, which settles the turn.
    ASSERT_TRUE(runUntil([&] { return attackOn + magicOn > 0; }));
    EXPECT_GE(game->app->time() - t0, 1.5 - 1e-9);
    EXPECT_EQ(attackOn, 1);
    EXPECT_EQ(host->magicChecks.back(), 1);
}

TEST_F(BoardPipeline, TheEndOfBoardDispatchesTheSidesSpellOrAttack) {
    GV::magicStackLeft.push_back(spell());
    EXPECT_EQ(scan({"FFFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    ASSERT_TRUE(runUntil([&] { return magicOn > 0; }));
    EXPECT_EQ(attackOn, 0);
    EXPECT_EQ(manager->maxLenLine(), 0);
    EXPECT_FALSE(manager->isPlayerMoveComplete());
    // The computer's board dispatches by its own stack.
    GV::isTurnPlayer = false;
    EXPECT_EQ(scan({"FFFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    ASSERT_TRUE(runUntil([&] { return attackOn > 0; }));
    EXPECT_EQ(host->magicChecks.back(), 2);
}

TEST_F(BoardPipeline, AnEvilLineOfTheHumanEndsHisTurnAndKeepsHisSpells) {
    GV::magicStackLeft.push_back(spell());
    EXPECT_EQ(scan({"VVVWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    EXPECT_TRUE(GV::skipPlayerTurn);
    EXPECT_EQ(host->turnFrames.back(), std::make_pair(1, 2));
    ASSERT_TRUE(runUntil([&] { return host->computerTurns > 0; }));
    EXPECT_FALSE(GV::skipPlayerTurn);
    EXPECT_FALSE(GV::isTurnPlayer);
    EXPECT_EQ(GV::magicStackLeft.size(), 1u);
    EXPECT_EQ(magicOn + attackOn, 0);
}

TEST_F(BoardPipeline, AnEvilLineOfTheComputerCostsTheHumanHisNextTurn) {
    GV::isTurnPlayer = false;
    EXPECT_EQ(scan({"VVVWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 1);
    EXPECT_TRUE(GV::skipPlayerTurn);
    ASSERT_TRUE(runUntil([&] { return attackOn > 0; }));  // its own turn goes on
    const int turns = GV::turnFreezSumm;
    manager->setPlayerTurn(true);  // the end of its attack
    EXPECT_FALSE(GV::isTurnPlayer);
    EXPECT_FALSE(GV::skipPlayerTurn);
    EXPECT_EQ(host->computerTurns, 1);
    EXPECT_EQ(GV::turnFreezSumm, turns + 1);
    EXPECT_EQ(host->turnFrames.back(), std::make_pair(2, 1));
}

TEST_F(BoardPipeline, HandOversSetMarkersDefaultsAndTheLock) {
    manager->setPlayerTurn(false);
    EXPECT_FALSE(manager->isPlayerMoveComplete());
    EXPECT_EQ(host->computerTurns, 1);
    manager->setPlayerTurn(true);
    EXPECT_TRUE(manager->isPlayerMoveComplete());
    EXPECT_TRUE(GV::isTurnPlayer);
    EXPECT_EQ(host->turnFrames, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {1, 1}, {2, 0}}));
    EXPECT_EQ(host->defaultParams, (std::vector<std::string>{"defence", "attack", "defence", "attack"}));
    EXPECT_EQ(count(sounds(), "change_turn"), 2u);
    EXPECT_TRUE(manager->moveCheckWaiting());
}

TEST_F(BoardPipeline, TheFreezeCounterThawsAtTheSecondHandOverAfterAFreeze) {
    // Without a freeze, every second hand-over.
    manager->setPlayerTurn(false);
    EXPECT_EQ(antiFreez, 0);
    manager->setPlayerTurn(true);
    EXPECT_EQ(antiFreez, 1);
    EXPECT_EQ(GV::turnFreezSumm, 0);
    // A freeze cast while the counter is at 1.
    manager->setPlayerTurn(false);
    GV::turnFreezSave = GV::turnFreezSumm;
    ASSERT_EQ(GV::turnFreezSave, 1);
    manager->setPlayerTurn(true);
    EXPECT_EQ(antiFreez, 1);
    EXPECT_EQ(GV::turnFreezSumm, 2);
    manager->setPlayerTurn(false);
    EXPECT_EQ(antiFreez, 2);
    EXPECT_EQ(GV::turnFreezSumm, 0);
    EXPECT_EQ(GV::turnFreezSave, 0);
}

TEST_F(BoardPipeline, AHandOverWithALifeAtZeroSendsOneGameOver) {
    for (auto lives : {std::make_pair(0.0, 500.0), std::make_pair(500.0, -3.0), std::make_pair(0.0, 0.0)}) {
        TearDown();
        SetUp();
        GV::valueLifeLeft = lives.first;
        GV::valueLifeRight = lives.second;
        manager->setPlayerTurn(true);
        manager->setPlayerTurn(false);
        EXPECT_EQ(gameOver, 1);
        EXPECT_TRUE(GV::isGameOver);
        EXPECT_TRUE(sounds().empty());
        EXPECT_TRUE(host->turnFrames.empty());
        EXPECT_EQ(host->computerTurns, 0);
        EXPECT_FALSE(manager->moveCheckWaiting());
        // Nothing of the board acts any more.
        EXPECT_EQ(manager->verifyActionStacks(), 0);
        runSeconds(2);
        EXPECT_EQ(attackOn + magicOn + gameOver, 1);
    }
}

TEST_F(BoardPipeline, WithoutAHumanMoveTheTurnPassesToTheComputer) {
    host->computerCanMove = true;
    std::vector<std::shared_ptr<CustomClip>> clips;
    for (auto& row : *Puzzle::instance().getPuzzleField())
        for (auto& cell : row) clips.push_back(cell->object);
    manager->setPlayerTurn(true);
    capture->clear();
    runSeconds(0.9);
    EXPECT_EQ(host->computerTurns, 0);
    runSeconds(0.2);
    EXPECT_EQ(host->computerTurns, 1);
    EXPECT_FALSE(GV::isTurnPlayer);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"change_turn"}));
    // The search tried every swap in place: kinds, clips and their places are as before.
    EXPECT_EQ(board(), kStill);
    std::size_t i = 0;
    for (auto& row : *Puzzle::instance().getPuzzleField())
        for (auto& cell : row) {
            EXPECT_EQ(cell->object, clips[i++]);
            EXPECT_EQ(cell->object->x(), cell->point.x);
            EXPECT_EQ(cell->object->y(), cell->point.y);
        }
}

TEST_F(BoardPipeline, WithoutAnyMoveEighteenBlocksDieWhateverWaitsInTheStacks) {
    host->computerCanMove = false;
    for (bool spellWaits : {false, true}) {
        TearDown();
        SetUp();
        host->computerCanMove = false;
        if (spellWaits) GV::magicStackLeft.push_back(spell());
        manager->setPlayerTurn(true);
        runSeconds(0.5);
        tapCell(2, 2);  // a block selected when the blocks explode
        ASSERT_TRUE(manager->selectionFrame());
        runSeconds(0.55);
        EXPECT_EQ(manager->numDeadBox(), 18) << spellWaits;
        EXPECT_FALSE(manager->selectedOne());
        EXPECT_FALSE(manager->selectionFrame());
        int empty = 0;
        for (const auto& r : board()) empty += static_cast<int>(std::count(r.begin(), r.end(), '.'));
        EXPECT_EQ(empty, 18) << spellWaits;
        EXPECT_FALSE(manager->isPlayerMoveComplete());
        EXPECT_TRUE(GV::isTurnPlayer);
        // The board is never left locked: the human moves again, or his lines are dispatched.
        ASSERT_TRUE(runUntil([&] { return idle() && (manager->isPlayerMoveComplete() || attackOn + magicOn > 0); }));
        EXPECT_TRUE(full());
        EXPECT_TRUE(GV::isTurnPlayer);
        if (manager->isPlayerMoveComplete()) {
            EXPECT_TRUE(manager->moveCheckWaiting());
        }
        EXPECT_EQ(host->computerTurns, 0);
    }
}

TEST_F(BoardPipeline, ATurnThatSettlesWithoutALineOpensTheBoardAgain) {
    // A spell of the human that changed nothing hands back to the end-of-board check.
    GV::magicStackLeft.push_back(spell());
    GV::game_signals->magicOn.add([this] {
        GV::magicStackLeft.erase(GV::magicStackLeft.begin());
        game->gyrfal->juggler()->delayedCallOwned(&ownerTag, [this] { manager->verifyActionStacks(); }, 1.0);
    });
    manager->setPlayerTurn(true);
    frames(1);
    scan({"FFFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"});
    ASSERT_TRUE(runUntil([&] { return magicOn > 0; }));
    ASSERT_TRUE(runUntil([&] { return manager->isPlayerMoveComplete() || attackOn > 0; }));
    EXPECT_EQ(attackOn, 0);
    EXPECT_TRUE(manager->isPlayerMoveComplete());
    EXPECT_TRUE(GV::isTurnPlayer);
    EXPECT_TRUE(manager->moveCheckWaiting());
}

TEST_F(BoardPipeline, TheMoveCheckActsOnlyInATurnThatStillWaitsForItsSwap) {
    host->computerCanMove = true;
    // The turn's swap comes before the check: the check does not act on the clearing board.
    setBoard({"DEFWWA", "AWDEEW", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"});
    manager->setPlayerTurn(true);
    runSeconds(0.5);
    tapCell(1, 5);
    tapCell(0, 5);
    EXPECT_FALSE(manager->moveCheckWaiting());
    ASSERT_TRUE(runUntil([&] { return attackOn > 0; }));
    EXPECT_EQ(host->computerTurns, 0);
    EXPECT_TRUE(GV::isTurnPlayer);

    // An older turn's check does nothing in the next turn; that turn's own check does.
    setBoard(kStill);
    manager->setPlayerTurn(true);
    runSeconds(0.5);
    manager->setPlayerTurn(false);
    manager->setPlayerTurn(true);
    const int turns = host->computerTurns;
    runSeconds(0.9);
    EXPECT_EQ(host->computerTurns, turns);
    runSeconds(0.2);
    EXPECT_EQ(host->computerTurns, turns + 1);

    // A swap that is undone leaves the turn owing its check, which comes after the undo.
    manager->setPlayerTurn(true);
    tapCell(2, 2);
    tapCell(2, 1);
    EXPECT_FALSE(manager->moveCheckWaiting());
    ASSERT_TRUE(runUntil([&] { return manager->isPlayerMoveComplete(); }));
    EXPECT_TRUE(manager->moveCheckWaiting());
    ASSERT_TRUE(runUntil([&] { return host->computerTurns > turns + 1; }, 1.5));
}

TEST_F(BoardPipeline, NothingOfTheBoardRunsAfterItsTeardownOrTheGameOver) {
    for (bool exitFirst : {false, true}) {
        TearDown();
        SetUp();
        EXPECT_EQ(scan({"FFFWWA", "FWDEED", "FADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 2);
        ASSERT_TRUE(runUntil([&] { return manager->numTweens() > 0; }));  // blocks falling in
        if (exitFirst) GV::isGameOver = true;
        manager->removeAll();
        manager->removeAll();  // safe twice
        EXPECT_EQ(manager->pendingSteps(), 0u);
        EXPECT_EQ(host->removals, 2);  // the computer and the spell side, once each
        EXPECT_FALSE(manager->touchLayer());
        EXPECT_FALSE(Puzzle::instance().managerPuzzle());
        mana.clear();
        runSeconds(2);
        EXPECT_EQ(attackOn + magicOn, 0);
        EXPECT_TRUE(mana.empty());
        manager->setPlayerTurn(true);
        EXPECT_TRUE(host->turnFrames.empty());
    }
}

TEST_F(BoardPipeline, TheExitDuringAFallStopsTheBoard) {
    EXPECT_EQ(scan({"FFFWWA", "FWDEED", "FADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}), 2);
    ASSERT_TRUE(runUntil([&] { return manager->numTweens() > 0; }));
    GV::isGameOver = true;
    mana.clear();
    runSeconds(2);
    EXPECT_EQ(attackOn + magicOn, 0);
    EXPECT_TRUE(mana.empty());
    EXPECT_EQ(manager->pendingSteps(), 0u);
}

TEST_F(BoardPipeline, APresetBoardWithGapsAndUnknownCellsIsFilledByTheDraw) {
    manager->removeAll();
    GV::autoPuzzle = 0;
    // The shipped preset as it stands, with one record broken, one outside the board and the
    // last row missing.
    auto records = GV::arrPuzzle;
    ASSERT_EQ(records.size(), 36u);
    records.resize(30);
    records[4] = std::make_shared<PuzzleVO>(*records[4]);
    records[4]->type = "AssetPuzzleBoxPink";
    auto outside = std::make_shared<PuzzleVO>();
    outside->row = 7;
    outside->type = BlockKinds::FIRE;
    records.push_back(outside);
    GV::arrPuzzle = records;
    capture->clear();
    build();
    EXPECT_TRUE(full());
    for (const auto& r : board())
        for (char c : r) EXPECT_TRUE(std::string("ADFWEV").find(c) != std::string::npos) << r;
    for (std::size_t i = 0; i < 30; ++i)
        if (i != 4) {
            auto cell = Puzzle::instance().getBoxByField(records[i]->row, records[i]->col);
            EXPECT_EQ(cell->typeName, records[i]->type) << i;
            EXPECT_TRUE(cell->object);
        }
    EXPECT_EQ(logCount("unknown preset block AssetPuzzleBoxPink"), 1u);
    EXPECT_EQ(logCount("preset cell outside the board"), 1u);
    EXPECT_EQ(logCount("the other 6 are drawn"), 1u);
}

}  // namespace
}  // namespace battle_test
