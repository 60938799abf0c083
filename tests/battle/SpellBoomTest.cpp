// The boom spells on fixed boards: the blast of every mask of every magic at every level, the
// choice of the centre, the medals of the blast, the bomb's pause of battle time.
#include <set>

#include "SpellFixture.h"

#include "game/PuzzleProxy.h"
#include "game/magic/SpellBoom.h"

namespace {

using namespace spell_test;

// Fire, water, earth and evil only, with no line: a board where nothing is a boom's target.
const std::vector<std::string> kPlain = {"FWEVFW", "WEVFWE", "EVFWEV", "VFWEVF", "FWEVFW", "WEVFWE"};

std::vector<std::string> with(std::vector<std::string> rows, std::initializer_list<std::tuple<int, int, char>> cells) {
    for (auto [r, c, letter] : cells) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = letter;
    return rows;
}

std::set<std::pair<int, int>> emptyCells() {
    std::set<std::pair<int, int>> out;
    auto rows = boardRows();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (rows[r][c] == '.') out.insert({r, c});
    return out;
}

class SpellBoomTest : public SpellFixture {
public:
    void SetUp() override { ASSERT_TRUE(startSpellRun()); }

    // Casts on `rows`, plays to the blast and answers the cells it emptied.
    std::set<std::pair<int, int>> blast(const std::string& magic, int level, const std::vector<std::string>& rows,
                                        std::shared_ptr<SpellBoom>* out = nullptr) {
        fillBoard(rows);
        host->medals.clear();
        auto spell = castAs<SpellBoom>(magic, "boom", level);
        if (out) *out = spell;
        EXPECT_TRUE(runUntil([&] { return !spell->bombWavesPoints().empty() || spell->ended(); }));
        return emptyCells();
    }
};

TEST_F(SpellBoomTest, EveryMaskOfEveryMagicAtEveryLevelBlastsItsShapeAroundTheCentre) {
    // The 5 × 5 neighbourhood of a centre at (2, 2): X is blasted.
    struct Case {
        const char* magic;
        char target;
        int level;
        const char* shape;
    };
    const Case cases[] = {
        {"fire", 'A', 0, ".....|.....|.XXX.|.....|....."},  {"fire", 'A', 1, ".....|.....|XXXXX|.....|....."},
        {"fire", 'A', 2, "..X..|..X..|XXXXX|..X..|..X.."},  {"fire", 'A', 3, "..X..|.XXX.|XXXXX|.XXX.|..X.."},
        {"water", 'D', 0, ".....|..X..|..X..|..X..|....."}, {"water", 'D', 1, "..X..|..X..|..X..|..X..|..X.."},
        {"water", 'D', 2, "..X..|..X..|XXXXX|..X..|..X.."}, {"water", 'D', 3, "..X..|.XXX.|XXXXX|.XXX.|..X.."},
        {"earth", 'A', 0, ".....|.X...|..X..|...X.|....."}, {"earth", 'A', 1, ".....|.X.X.|..X..|.X.X.|....."},
        {"earth", 'A', 2, ".....|.XXX.|.XXX.|.XXX.|....."}, {"earth", 'D', 3, "..X..|.XXX.|XXXXX|.XXX.|..X.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.magic) + " level " + std::to_string(c.level));
        std::set<std::pair<int, int>> expected;
        const std::string shape = c.shape;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col)
                if (shape[static_cast<std::size_t>(r * 6 + col)] == 'X') expected.insert({r, col});
        std::shared_ptr<SpellBoom> spell;
        EXPECT_EQ(blast(c.magic, c.level, with(kPlain, {{2, 2, c.target}}), &spell), expected);
        ASSERT_EQ(spell->bestBlocks().size(), 1u);
        EXPECT_EQ(spell->bestBlocks()[0].size(), expected.size());
        settle();
    }
}

TEST_F(SpellBoomTest, TheCentreIsTheCandidateWithTheFullestBlastTheFirstOnATie) {
    // Level 0 (a row of three). Attack blocks only in columns 0 and 5: both blasts lose a cell
    // to the edge; the topmost of column 0 wins; two cells die.
    EXPECT_EQ(blast("fire", 0, with(kPlain, {{3, 0, 'A'}, {1, 0, 'A'}, {2, 5, 'A'}})),
              (std::set<std::pair<int, int>>{{1, 0}, {1, 1}}));
    settle();
    // Column 0 and column 3: the whole row of three around the later one wins.
    EXPECT_EQ(blast("fire", 0, with(kPlain, {{1, 0, 'A'}, {4, 3, 'A'}})),
              (std::set<std::pair<int, int>>{{4, 2}, {4, 3}, {4, 4}}));
    settle();
    // Level 3: in a corner 6 cells, in the middle 13.
    EXPECT_EQ(blast("fire", 3, with(kPlain, {{0, 0, 'A'}})).size(), 6u);
    settle();
    EXPECT_EQ(blast("fire", 3, with(kPlain, {{0, 0, 'A'}, {2, 2, 'A'}})).size(), 13u);
    settle();
    // Earth: an attack centre before an equally good defence centre that comes first on the
    // board.
    EXPECT_EQ(blast("earth", 0, with(kPlain, {{1, 1, 'D'}, {4, 4, 'A'}})),
              (std::set<std::pair<int, int>>{{3, 3}, {4, 4}, {5, 5}}));
    settle();
}

TEST_F(SpellBoomTest, TheBlastPopsMedalsForTheMagicsManaAndUniBlocksAndKillsAnyKind) {
    // Row 2 of a level-1 fire blast: fire, frozen, attack (the centre), uni, evil.
    std::shared_ptr<SpellBoom> spell;
    auto rows = with(kPlain, {{2, 0, 'F'}, {2, 1, 'Z'}, {2, 2, 'A'}, {2, 3, 'U'}, {2, 4, 'V'}});
    EXPECT_EQ(blast("fire", 1, rows, &spell), (std::set<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}));
    EXPECT_EQ(medalIds(), (std::vector<std::string>{"block_attack", "vampire"}));
    EXPECT_EQ(spell->bombWavesPoints().size(), 5u);
    settle();
    // Earth: earth blocks and uni blocks give "vampire" medals; the blast tints like uni.
    rows = with(kPlain, {{1, 1, 'E'}, {2, 2, 'A'}, {3, 3, 'U'}});
    blast("earth", 0, rows, &spell);
    EXPECT_EQ(medalIds(), (std::vector<std::string>{"vampire", "vampire"}));
    EXPECT_EQ(spell->colorMagic(), PuzzleProxy::getColorByMagic("block_uni"));
    settle();
    // Water: water blocks give block medals.
    rows = with(kPlain, {{1, 2, 'W'}, {2, 2, 'D'}, {3, 2, 'F'}});
    blast("water", 0, rows);
    EXPECT_EQ(medalIds(), (std::vector<std::string>{"block_defense"}));
    settle();
}

TEST_F(SpellBoomTest, AMaskNamingACellTwiceHighlightsItTwiceAndDestroysItOnce) {
    fillBoard(with(kPlain, {{2, 2, 'A'}, {0, 5, 'A'}}));
    std::vector<MaskVO> mask(3);
    mask[1].col = 0;
    mask[2].col = 1;  // {0,0},{0,0},{1,0}
    std::vector<std::vector<Spells::Cell>> distinct, raw;
    SpellBoom::calcMaskedBlocks(Puzzle::instance().getArrayBlockReplace("block_attack"), mask, distinct, raw);
    ASSERT_EQ(distinct.size(), 2u);
    EXPECT_EQ(raw[0].size(), 3u);
    EXPECT_EQ(distinct[0].size(), 2u);
    // (0, 5): its right neighbour is off the board.
    EXPECT_EQ(raw[1].size(), 2u);
    EXPECT_EQ(distinct[1].size(), 1u);
    EXPECT_EQ(SpellBoom::getIdxBestBlocks(distinct), 0);
    EXPECT_EQ(SpellBoom::getIdxBestBlocks({}), -1);
}

TEST_F(SpellBoomTest, TheBombWaitsOneSecondOfBattleTimeAndStandsWhileTheBattleClockStands) {
    fillBoard(with(kPlain, {{2, 2, 'A'}}));
    auto spell = castAs<SpellBoom>("fire", "boom", 0);
    ASSERT_TRUE(runUntil([&] { return spell->bomb() != nullptr; }));
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_fire", 0, 0, 1}}));
    EXPECT_EQ(spell->bomb()->parent(), manager->container().get());
    EXPECT_EQ(spell->lights(), 3u);
    GV::global_timer->stop();
    runFor(3);
    EXPECT_TRUE(spell->bomb());
    EXPECT_TRUE(spell->bombWavesPoints().empty());
    EXPECT_EQ(count(boardRows(), '.'), 0);
    GV::global_timer->start();
    runFor(0.9);
    EXPECT_TRUE(spell->bombWavesPoints().empty());
    runFor(0.15);
    EXPECT_FALSE(spell->bomb());
    EXPECT_EQ(emptyCells(), (std::set<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    // The highlights fade out over the next second; the board refills and hands back.
    runFor(1.1);
    EXPECT_EQ(spell->lights(), 0u);
    settle();
}

TEST_F(SpellBoomTest, ABoomWithoutACentreIsPaidAndHandsTheTurnOnAfterItsIntro) {
    std::shared_ptr<SpellBoom> spell;
    EXPECT_TRUE(blast("earth", 3, kPlain, &spell).empty());
    EXPECT_TRUE(spell->ended());
    EXPECT_FALSE(spell->bomb());
    EXPECT_EQ(handBacks(), 1);
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_earth", 0, 0, 0}}));
}

}  // namespace
