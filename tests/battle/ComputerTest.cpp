// The computer opponent in a battle: its candidates at the start of its turn, the thinking pause,
// the skill roll with its stable tie order, the swap between the recorded cells, and the
// explosion when it has no move. Its rolls are scripted; every other stream draws as ever.
#include "battle/BattleFixture.h"

#include "managers/ManagerAI.h"
#include "runtime/RandomStreams.h"

namespace battle_test {
namespace {

// Two moves: (4,1) down makes four defence blocks in row 5, (5,0) right makes three.
const std::vector<std::string> kLonger = {"DEFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DADDFE"};
// Two moves of three in a row each: (5,3) left, whose search reaches two row groups, before
// (0,5) down, which reaches one (column 5 is searched first, so the order is the sort's).
const std::vector<std::string> kTies = {"DEFWWE", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DDEDFE"};
// No line and no move for anyone.
const std::vector<std::string> kStill = {"DEFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"};

class ComputerTest : public BattleFixture {
public:
    // The computer's draws come from `rolls` in turn (its pause, then its skill roll).
    void script(std::vector<double> rolls) {
        _rolls = std::move(rolls);
        _next = 0;
        NumberUtilities::setSource([this](runtime::RandomStream s) {
            if (s != runtime::RandomStream::ComputerSide2) return _others.random(s);
            return _next < _rolls.size() ? _rolls[_next++] : 0.0;
        });
    }
    // The computer's turn from the hand-over, on `rows`.
    void computersTurn(const std::vector<std::string>& rows) {
        setBoard(rows);
        mana.clear();
        board().setPlayerTurn(false);
    }
    static std::string at(int row, int col) { return Puzzle::instance().getBoxByField(row, col)->typeName; }

private:
    std::vector<double> _rolls;
    std::size_t _next = 0;
    runtime::RandomStreams _others{5};
};

TEST_F(ComputerTest, TheSkillRollPicksTheBestOrTheWorstMoveByLengthThenRowGroups) {
    struct Case {
        const char* name;
        int level;
        const std::vector<std::string>* rows;
        double roll;
        int fromRow, fromCol, toRow, toCol;
        const char* line;
        int count;
    };
    const double skill1 = 1.0 / 22;  // level 1's "ai"
    const Case cases[] = {
        {"a roll at the skill plays the best", 1, &kLonger, 0.045454545454545456, 4, 1, 5, 1, "block_defense", 4},
        {"a roll above it plays the worst", 1, &kLonger, 0.04545454545454546, 5, 0, 5, 1, "block_defense", 3},
        {"a skill of 1 always plays the best", 22, &kLonger, 0.9999, 4, 1, 5, 1, "block_defense", 4},
        {"equal lengths: more row groups is the best", 22, &kTies, 0.5, 5, 3, 5, 2, "block_defense", 3},
        {"equal lengths: fewer row groups is the worst", 1, &kTies, 0.5, 0, 5, 1, 5, "block_earth", 3},
    };
    EXPECT_DOUBLE_EQ(skill1, 0.045454545454545456);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterBattle("Human", c.level);
        POPUP::instance().remove();
        script({0, c.roll});
        computersTurn(*c.rows);
        EXPECT_FALSE(GV::isTurnPlayer);
        const auto& list = ManagerAI::instance().candidates();
        ASSERT_EQ(list.size(), 2u);
        const std::string moving = at(c.fromRow, c.fromCol), other = at(c.toRow, c.toCol);
        runSeconds(0.5);  // the pause (0.5 s with a roll of 0), then the swap starts
        EXPECT_EQ(at(c.toRow, c.toCol), moving);
        EXPECT_EQ(at(c.fromRow, c.fromCol), other);
        runSeconds(0.35);  // the swap's end scans: the line goes out as the computer's
        ASSERT_FALSE(mana.empty());
        EXPECT_EQ(mana.front().side, 2);
        EXPECT_EQ(mana.front().id, c.line);
        EXPECT_EQ(mana.front().count, c.count);
        screen->resetParams();
    }
}

TEST_F(ComputerTest, ItThinksHalfASecondAndUpToHalfMoreThenItsTurnRunsToTheHandOver) {
    enterBattle("Human", 3);
    script({0.9999, 0});  // the longest pause
    computersTurn(kTies);
    const auto before = rows();
    runSeconds(0.98);
    EXPECT_EQ(rows(), before);
    runSeconds(0.04);
    EXPECT_NE(rows(), before);
    // The clearing, the computer's attack and the hand-over back to the human.
    EXPECT_TRUE(runUntil([] { return GV::isTurnPlayer; }, 20));
    bool attacked = false;
    for (const auto& m : mana) attacked |= m.id == "damage" && m.side == 1;
    EXPECT_TRUE(attacked);
}

TEST_F(ComputerTest, WithoutAMoveItBlowsUpEighteenBlocksAndItsTurnGoesOn) {
    enterBattle("Human", 3);
    script({0, 0});
    computersTurn(kStill);
    EXPECT_TRUE(ManagerAI::instance().candidates().empty());
    EXPECT_FALSE(ManagerAI::instance().isTurnPossible());
    runSeconds(0.52);
    EXPECT_EQ(board().numDeadBox(), 18);
    EXPECT_TRUE(runUntil([] { return GV::isTurnPlayer; }, 20));
}

TEST_F(ComputerTest, NoSearchAndNoSwapOnceTheRightSideIsOut) {
    enterBattle("Human", 3);
    script({0, 0});
    setBoard(kLonger);
    ManagerAI::instance().sortHelpBoxByRowAndCol();
    ASSERT_EQ(ManagerAI::instance().candidates().size(), 2u);
    setBoard(kStill);
    GV::valueLifeRight = 0;
    ManagerAI::instance().startTurnAI();
    EXPECT_FALSE(GV::isTurnPlayer);
    // The list stays as it was, and the pause ends in nothing.
    EXPECT_EQ(ManagerAI::instance().candidates().size(), 2u);
    runSeconds(1.2);
    EXPECT_EQ(rows(), kStill);
    EXPECT_EQ(board().numDeadBox(), 0);
}

}  // namespace
}  // namespace battle_test
