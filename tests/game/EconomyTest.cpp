// Level score, victory coins and total score over a table of battles.
#include <cmath>

#include "GameTestEnv.h"

namespace {

class Economy : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        parseShippedRules();
        // One entry for each of 22 levels, indexed by level number minus one: the best score, and
        // the number of finished battles.
        GV::arrScore.assign(22, 0.0);
        GV::arrWalkthrough.assign(22, 0.0);
    }
    // Made after the set-up's reset, so never one from before it.
    static MoneyManagement& money() { return MoneyManagement::instance(); }
};

// One victory as the victory popup books it.
struct Victory {
    double score, coins;
};
// The order matters. The best score is raised first because the coins are a share of it, and the
// finished battle is counted last because that share shrinks with the count. Counting earlier
// would pay a first victory of 425 only 85 percent.
Victory win(MoneyManagement& money) {
    double s = std::ceil(money.getCurLevelsScore());
    auto i = static_cast<std::size_t>(GV::currentLevel - 1);
    if (GV::arrScore[i] < s) GV::arrScore[i] = s;
    double c = std::ceil(money.getMoney());
    GV::coins += c;
    GV::arrWalkthrough[i] += 1;
    return {s, c};
}

TEST_F(Economy, VictoriesOverATableOfCases) {
    struct Case {
        const char* what;
        int level;
        double best, finished, seconds, blocks, medals;
        double wantScore, wantBest, wantCoins;
    };
    // The score is 500 minus the seconds plus block and medal points: 500 - 120.4 + 37 + 7.5 =
    // 424.1, rounded up to 425. Coins are the best score less 15 percent for each finished battle,
    // counting at most five, so 400 pays 340 after one and 100 after five or six.
    const Case cases[] = {
        {"first battle", 1, 0, 0, 120.4, 37, 7.5, 425, 425, 425},
        {"after two defeats", 2, 0, 2, 200, 0, 0, 300, 300, 210},
        {"replay below the best", 3, 400, 1, 150, 0, 0, 350, 400, 340},
        {"six finished battles pay as five", 4, 400, 6, 150, 0, 0, 350, 400, 100},
        {"five finished battles", 4, 400, 5, 150, 0, 0, 350, 400, 100},
        {"three finished battles round up", 5, 100, 3, 500, 0, 0, 0, 100, 56},
        {"a long battle scores below zero", 6, 0, 0, 900, 80, 0, -320, 0, 0},
        {"a long battle keeps the best", 7, 250, 2, 900, 80, 0, -320, 250, 175},
        {"fractions only at the end", 8, 0, 0, 61.25, 12, 3.5, 455, 455, 455},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        GV::currentLevel = c.level;
        auto i = static_cast<std::size_t>(c.level - 1);
        GV::arrScore[i] = c.best;
        GV::arrWalkthrough[i] = c.finished;
        GV::timeLevel = c.seconds;
        GV::coins = 0;
        // The tallies add up across calls, so without this a row would inherit the points of the
        // one before.
        money().reset();
        money().addScoreBlock("block_attack", static_cast<int>(c.blocks));
        money().addScoreMedal("attack", c.medals);
        auto v = win(money());
        // Rounding happens once, on the sum. In the last row 500 - 61.25 + 12 + 3.5 = 454.25 gives
        // 455, while rounding the seconds up first would give 454.
        EXPECT_EQ(v.score, c.wantScore);
        EXPECT_EQ(GV::arrScore[i], c.wantBest);
        EXPECT_EQ(v.coins, c.wantCoins);
        EXPECT_EQ(GV::coins, c.wantCoins);
        EXPECT_EQ(GV::arrWalkthrough[i], c.finished + 1);
    }
}

TEST_F(Economy, CoinsBeforeRoundingFollowTheFloatingPointOrder) {
    GV::currentLevel = 1;
    GV::arrScore[0] = 100;
    GV::arrWalkthrough[0] = 3;
    // The comparison is exact on purpose. The tiny excess over 55 makes the rounding up pay 56, as
    // in the table above, so rearranging the arithmetic could cost the player a coin.
    EXPECT_EQ(money().getMoney(), 55.00000000000001);
}

TEST_F(Economy, BlockPointsFollowTheBlocksFile) {
    // The tallied points are the count times the block's value, here 1 for the attack, defence and
    // universal blocks. Evil, frozen and unknown ids add nothing and raise no error.
    const struct {
        const char* id;
        int count;
        double want;
    } cases[] = {{"block_attack", 3, 3}, {"block_defense", 4, 4}, {"block_uni", 1, 1}, {"evil", 5, 0},
                 {"freez", 2, 0},        {"block_freez", 2, 0},   {"nothing", 9, 0}};
    for (auto& c : cases) {
        money().reset();
        money().addScoreBlock(c.id, c.count);
        EXPECT_EQ(money().tmpScoreBlocks(), c.want) << c.id;
    }
    money().reset();
    money().addScoreMedal("vampire", 3.5);
    EXPECT_EQ(money().tmpScoreMedal(), 3.5);
    money().reset();
    EXPECT_EQ(money().tmpScoreMedal(), 0);
}

TEST_F(Economy, FirstBattleBaseIgnoresTheFactorAndALaterBaseIsTheParams) {
    GV::currentLevel = 1;
    EXPECT_EQ(money().getCurLevelsScore(), 500);  // best 0: the factor adds nothing
    GV::arrScore[0] = 10;                      // a best without a finished battle
    // A best above zero with no finished battle doubles the base from 500 to 1000. One finished
    // battle brings it back to 500.
    EXPECT_EQ(money().getCurLevelsScore(), 1000);
    GV::arrWalkthrough[0] = 1;
    EXPECT_EQ(money().getCurLevelsScore(), 500);
}

TEST_F(Economy, IndexFormIsZeroWithoutABest) {
    money().addScoreBlock("block_attack", 100);
    GV::arrScore[4] = 0;
    // The 100 block points are already tallied, yet a level without a best answers 0. With a best
    // the same points count: 500 + 100 = 600. The best only opens the way and is not itself part
    // of the sum.
    EXPECT_EQ(money().getCurLevelsScore(4), 0);
    GV::arrScore[4] = 300;
    GV::arrWalkthrough[4] = 1;
    EXPECT_EQ(money().getCurLevelsScore(4), 600);
    // Indices outside the lists read as a level without a best.
    EXPECT_EQ(money().getCurLevelsScore(40), 0);
    GV::currentLevel = 99;
    // A current level beyond the lists pays nothing and must not read past their end.
    EXPECT_EQ(money().getMoney(), 0);
}

TEST_F(Economy, TotalScoreIsTheSumOfTheBestsOfWonLevels) {
    GV::arrScore[0] = 425;
    GV::arrScore[1] = 300;
    GV::arrScore[2] = 455;
    GV::arrWalkthrough[0] = GV::arrWalkthrough[1] = GV::arrWalkthrough[2] = 1;
    // A battle time and block points are in place so that a total that mixed in the running battle
    // would differ from 425 + 300 + 455 = 1180.
    GV::timeLevel = 42;
    money().addScoreBlock("block_attack", 30);
    EXPECT_EQ(money().getTotalScore(), 1180);  // not 3 times the battle just won
    GV::arrScore.assign(22, 0.0);
    EXPECT_EQ(money().getTotalScore(), 0);
    GV::arrScore[5] = -5;  // a hand-edited negative best adds nothing
    EXPECT_EQ(money().getTotalScore(), 0);
}

}  // namespace
