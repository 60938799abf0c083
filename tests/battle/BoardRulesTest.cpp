// The rules that read only kinds, run on plain matrices without any clip or display: the line
// search, the first fill, the weighted draw, the move search and the no-move rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/BlockDraw.h"
#include "game/BlockKinds.h"
#include "game/BoardMatrix.h"
#include "game/LineSearch.h"
#include "game/MoveSearch.h"
#include "game/Puzzle.h"
#include "game/PuzzleProxy.h"
#include "runtime/RandomStreams.h"
#include "settings/GV.h"
#include "util/GameState.h"
#include "util/NumberUtilities.h"
#include "vo/ColorVO.h"

namespace {

// A: attack, D: defence, F: fire, W: water, E: earth, V: evil, U: uni, Z: frozen, .: empty.
std::string kind(char c) {
    switch (c) {
        case 'A': return BlockKinds::ATTACK;
        case 'D': return BlockKinds::DEFENCE;
        case 'F': return BlockKinds::FIRE;
        case 'W': return BlockKinds::WATER;
        case 'E': return BlockKinds::EARTH;
        case 'V': return BlockKinds::EVIL;
        case 'U': return BlockKinds::UNI;
        case 'Z': return BlockKinds::FREEZ;
        // Not only '.' but any letter without a case ends here, so a mistyped board string gives
        // an empty cell instead of an error.
        default: return "";
    }
}

// The first string is row 0 and a character's place in its string is its column, so the tables
// below can be read as a picture of the board.
BoardMatrix matrixOf(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> kinds;
    for (const auto& r : rows) {
        kinds.emplace_back();
        for (char c : r) kinds.back().push_back(kind(c));
    }
    return BoardMatrix::fromKinds(kinds);
}

// A line as "r,c r,c ..." in its order.
std::string cells(const LineSearch::Group& g) {
    std::string s;
    for (const auto& c : g) {
        // The separator goes in front of every cell but the first. There is no trailing blank, and
        // the results can be compared with the table strings exactly.
        if (!s.empty()) s += ' ';
        s += std::to_string(c->row);
        s += ',';
        s += std::to_string(c->col);
    }
    return s;
}

// Keeps the order of the lines and of the cells within each line, so a comparison with the result
// also pins down the order of the search, not just which cells were found.
std::vector<std::string> linesFrom(BoardMatrix& m, int row, int col) {
    LineSearch search(m);
    std::vector<std::string> out;
    for (const auto& g : search.searchFrom(m.getBoxByField(row, col))) out.push_back(cells(g));
    return out;
}

// The settings, the game state and the random source are static and outlive a test. The fixture
// therefore resets them both before and after each test, and no test depends on the one that ran
// before it.
class BoardRules : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::resetAll();
        GV::reset();
        // Set after GV::reset(), which would otherwise undo it. The five plain kinds weigh the
        // same and evil weighs nothing, and this is what the tests start from unless they set
        // weights of their own.
        GV::koefAttack = GV::koefDefense = GV::koefFire = GV::koefWater = GV::koefEarth = 1;
        GV::koefEvil = 0;
    }
    void TearDown() override {
        // Removes the seeded source, so that draws made after this test no longer advance its
        // stream.
        NumberUtilities::setSource({});
        GameState::resetAll();
        GV::reset();
    }
    // The board's stream, seeded.
    void seed(std::uint64_t s) {
        // Shared and captured by value: the streams live as long as the installed callable, and
        // copies of that callable advance one common state instead of each repeating the same
        // numbers.
        auto streams = std::make_shared<runtime::RandomStreams>(s);
        NumberUtilities::setSource([streams](NumberUtilities::Stream st) { return streams->random(st); });
    }
};

// --- line search ----------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    std::vector<std::string> board;
    // The cell the search starts from. The result depends on it, since only what can be reached
    // from this cell is found.
    int row, col;
    std::vector<std::string> lines;  // row lines first, each in search order
};

TEST_F(BoardRules, LineSearchTable) {
    // A line lists its cells as the search met them. In the T case the junction 0,1 comes first,
    // then 0,0 to its left, then 0,2 to its right. The row line leads even when the start lies
    // only in the column: from 0,0 in the second L case, 2,0 2,1 2,2 still precedes 0,0 1,0 2,0.
    const std::vector<SearchCase> cases = {
        {"row of three", {"FFFW..", "......", "......", "......", "......", "......"}, 0, 0, {"0,0 0,1 0,2"}},
        {"column of three", {"F.....", "F.....", "F.....", "W.....", "......", "......"}, 0, 0, {"0,0 1,0 2,0"}},
        {"two in a row is no line", {"FFW...", "......", "......", "......", "......", "......"}, 0, 0, {}},
        {"L from its corner",
         {"FFF...", "F.....", "F.....", "......", "......", "......"}, 0, 0, {"0,0 0,1 0,2", "0,0 1,0 2,0"}},
        {"L reached from the top of its column",
         {"F.....", "F.....", "FFF...", "......", "......", "......"}, 0, 0, {"2,0 2,1 2,2", "0,0 1,0 2,0"}},
        {"T from its junction: both lines hold it",
         {"FFF...", ".F....", ".F....", "......", "......", "......"}, 0, 1, {"0,1 0,0 0,2", "0,1 1,1 2,1"}},
        {"fire fire uni", {"FFU...", "......", "......", "......", "......", "......"}, 0, 0, {"0,0 0,1 0,2"}},
        {"fire uni fire", {"FUF...", "......", "......", "......", "......", "......"}, 0, 0, {"0,0 0,1 0,2"}},
        {"a search begun on a uni block finds nothing",
         {"UFF...", "......", "......", "......", "......", "......"}, 0, 0, {}},
        {"three uni blocks under a fire block make a row of uni",
         {".F....", "UUU...", "......", "......", "......", "......"}, 0, 1, {"1,1 1,0 1,2"}},
        {"a uni block joins kinds: fire, uni, water, water runs 4",
         {"FUWW..", "F.....", "F.....", "......", "......", "......"}, 0, 0, {"0,0 1,0 2,0"}},
        {"frozen blocks make lines of their own",
         {"ZZZ...", "......", "......", "......", "......", "......"}, 0, 0, {"0,0 0,1 0,2"}},
        {"a run broken by a short straight of the same region gives no row line",
         {"FFFWFA", "ADFFFE", "......", "......", "......", "......"}, 0, 0, {"1,2 1,3 1,4"}},
        {"empty cells join nothing, also after a uni block",
         {"FU..F.", "......", "......", "......", "......", "......"}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        auto m = matrixOf(c.board);
        EXPECT_EQ(linesFrom(m, c.row, c.col), c.lines) << c.name;
    }
}

// --- first fill and the weighted draw --------------------------------------------------------

TEST_F(BoardRules, FirstFillMakesNoReadyLineAndNeverDrawsWeightZero) {
    auto& puzzle = Puzzle::instance();
    // Many seeds, because one lucky fill proves little. The seed is printed with the line checks
    // so that a failing board can be made again on its own.
    for (std::uint64_t s = 1; s <= 200; ++s) {
        seed(s);
        puzzle.createDummyPuzzleField(nullptr);  // no display: kinds only
        for (auto& row : puzzle.matrix().rows())
            for (auto& cell : row) {
                // Must be read before addUniqBox gives the cell its kind. A pair to the left and a
                // pair above can each rule out one kind, so two at most drop out. Even if evil,
                // with its weight of 0, is one of the four left, three kinds that can be drawn
                // remain.
                ASSERT_GE(BlockDraw::allowedForFill(puzzle.matrix(), cell->row, cell->col).size(), 4u);
                puzzle.addUniqBox(*cell);
            }
        const auto k = puzzle.matrix().kinds();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                ASSERT_NE(k[r][c], BlockKinds::EVIL) << "seed " << s;
                ASSERT_TRUE(BlockKinds::isKind(k[r][c]));
                // Looking back two cells is enough, because every run of three is seen from its
                // last cell. The guard keeps c - 2 on the board, and the one for rows does the
                // same for r - 2.
                if (c >= 2) {
                    ASSERT_FALSE(k[r][c] == k[r][c - 1] && k[r][c] == k[r][c - 2]) << "seed " << s;
                }
                if (r >= 2) {
                    ASSERT_FALSE(k[r][c] == k[r - 1][c] && k[r][c] == k[r - 2][c]) << "seed " << s;
                }
            }
        // No line either, by the game's own search from every cell.
        LineSearch search(puzzle.matrix());
        for (auto& row : puzzle.matrix().rows())
            for (auto& cell : row) ASSERT_TRUE(search.searchFrom(cell).empty()) << "seed " << s;
    }
}

// The expected 0.75 is what results when each kind draws a number between 0 and its weight and the
// highest wins. With weights 1 and 0.5, attack lands above 0.5 half the time and wins outright,
// and otherwise has an even chance: 0.5 + 0.5 * 0.5. A proportional draw would give 1 / 1.5, about
// 0.67.
TEST_F(BoardRules, WeightedDrawIsNotProportional) {
    seed(11);
    const std::vector<std::string> two{BlockKinds::ATTACK, BlockKinds::WATER};
    GV::koefAttack = 1;
    GV::koefWater = 0.5;
    int first = 0;
    // With 20000 draws the standard deviation of the share is about 0.003, so the tolerance of
    // 0.015 leaves room for chance and still excludes 0.67.
    const int n = 20000;
    for (int i = 0; i < n; ++i) first += BlockDraw::draw(two, &BlockKinds::weightOf) == BlockKinds::ATTACK;
    EXPECT_NEAR(static_cast<double>(first) / n, 0.75, 0.015);  // three in four, not two in three
}

// Evil weighs 0 here just as the others do, yet it must stay out of the fallback. A draw without
// weights is even among the plain kinds, not among everything offered.
TEST_F(BoardRules, AllWeightsZeroDrawTheFivePlainKindsEvenly) {
    seed(5);
    GV::koefAttack = GV::koefDefense = GV::koefFire = GV::koefWater = GV::koefEarth = GV::koefEvil = 0;
    std::map<std::string, int> counts;
    const int n = 10000;
    for (int i = 0; i < n; ++i) ++counts[BlockDraw::draw(BlockDraw::drawnNotIn({}), &BlockKinds::weightOf)];
    EXPECT_EQ(counts.count(BlockKinds::EVIL), 0u);
    ASSERT_EQ(counts.size(), 5u);
    // Each kind is expected 2000 times, give or take 400. Chance alone moves a count by about 40,
    // so only a real bias fails here.
    for (auto& [k, c] : counts) EXPECT_NEAR(c, n / 5, n / 25) << k;
    // Only evil weighs something: it wins every draw it is in.
    GV::koefEvil = 1;
    EXPECT_EQ(BlockDraw::draw(BlockDraw::drawnNotIn({}), &BlockKinds::weightOf), BlockKinds::EVIL);
}

TEST_F(BoardRules, RandomExplosionDrawsDistinctCells) {
    seed(3);
    auto m = matrixOf({"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA"});
    // Half the board, the whole board, more than the board holds, nothing, and a negative count.
    // The last three show the limits: 40 gives 36 cells, while 0 and -3 give none.
    for (int count : {18, 36, 40, 0, -3}) {
        auto cellsDrawn = BlockDraw::randomCells(m, count);
        // Compared by address, since all the cells hold the same kind and only their identity can
        // reveal one drawn twice.
        std::set<MagicBox*> distinct;
        for (auto& c : cellsDrawn) distinct.insert(c.get());
        // The clamp comes before the cast. A negative count cast directly to an unsigned size
        // would become a huge number.
        EXPECT_EQ(cellsDrawn.size(), static_cast<std::size_t>(std::clamp(count, 0, 36))) << count;
        EXPECT_EQ(distinct.size(), cellsDrawn.size()) << count;
    }
}

// --- the small operations --------------------------------------------------------------------

TEST_F(BoardRules, CellLookupsNeighboursAndTargetOrder) {
    auto& puzzle = Puzzle::instance();
    puzzle.createDummyPuzzleField(nullptr);
    // A row or column off the board gives a null cell, so callers can ask for neighbours at the
    // edge without checking the range first.
    EXPECT_FALSE(puzzle.getBoxByField(-1, 0));
    EXPECT_FALSE(puzzle.getBoxByField(0, 6));
    EXPECT_FALSE(puzzle.getBoxByField(6, 0));
    auto rows = matrixOf({"AWA...", "A.....", "......", "W....A", "......", "A....."}).kinds();
    // Writes the kinds into the cells the puzzle already owns, because the calls below work on the
    // singleton's board and not on a matrix passed to them.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) puzzle.getBoxByField(r, c)->typeName = rows[r][c];
    // The corner's two neighbours only: (0,1) water and (1,0) attack.
    EXPECT_FALSE(puzzle.checkUniqBoxByCell(*puzzle.getBoxByField(0, 0)));
    // True means that no direct neighbour has the same kind. The attack at 0,0 is two cells away
    // with water between, so it does not count, and the empty cells beside and below do not match
    // either.
    EXPECT_TRUE(puzzle.checkUniqBoxByCell(*puzzle.getBoxByField(0, 2)));
    EXPECT_TRUE(puzzle.checkUniqBoxByCell(*puzzle.getBoxByField(5, 0)));
    std::vector<std::string> order;
    for (auto& c : puzzle.getArrayBlockReplace("block_attack"))
        order.push_back(std::to_string(c->row) + "," + std::to_string(c->col));
    // The order is column by column, each from the top: 0,0 1,0 5,0 from column 0, then 0,2, then
    // 3,5. Going row by row would put 0,2 second.
    EXPECT_EQ(order, (std::vector<std::string>{"0,0", "1,0", "5,0", "0,2", "3,5"}));
    EXPECT_TRUE(puzzle.getArrayBlockReplace("nothing").empty());
    EXPECT_EQ(Puzzle::getTypeBoxById("block_freez"), BlockKinds::FREEZ);
    // The id is written with an s while the constant has a c, so a lookup by id has to use
    // block_defense.
    EXPECT_EQ(Puzzle::getIdBoxByType(BlockKinds::DEFENCE), "block_defense");
    EXPECT_FALSE(Puzzle::getIdBoxByType(""));
    EXPECT_EQ(Puzzle::getKoefDefaultByBoxType(BlockKinds::UNI), 0);
}

TEST_F(BoardRules, ColoursAndAvatarFrames) {
    auto colour = [](const char* id, std::uint32_t rgb) {
        auto c = std::make_shared<ColorVO>();
        c->color = rgb;
        GV::dicColors[id] = c;
    };
    // Only these two colours are entered, which lets the checks below cover both a kind with an
    // entry and one without.
    colour("colorDefence", 0x9A57B6);
    colour("colorMagicFire", 0xFF7B02);
    EXPECT_EQ(PuzzleProxy::getColorByMagic("block"), 0x9A57B6u);
    EXPECT_EQ(PuzzleProxy::getColorByMagic(BlockKinds::DEFENCE), 0x9A57B6u);
    EXPECT_EQ(PuzzleProxy::getColorByMagic("fire"), 0xFF7B02u);
    EXPECT_EQ(PuzzleProxy::getColorByMagic("evil"), 0u);
    EXPECT_EQ(PuzzleProxy::getColorByMagic(BlockKinds::FREEZ), 0u);
    EXPECT_EQ(PuzzleProxy::getColorByMagic("water"), 0u);  // no entry in this colour table
    EXPECT_EQ(PuzzleProxy::getFrameAvatar("Evil"), 3);
    EXPECT_EQ(PuzzleProxy::getFrameAvatar("Elf"), 2);
    EXPECT_EQ(PuzzleProxy::getFrameAvatar(""), 0);
}

// --- move search and the no-move rule --------------------------------------------------------

struct MoveCase {
    const char* name;
    std::vector<std::string> board;
    // Whether side 1, the human, and side 2, the computer, find at least one move on the board.
    bool human, computer;
    MoveSearch::NoMove rule;
};

// In the evil case the D at 1,2 swaps with the V at 2,2 and row 2 becomes E D D D F A, a line. The
// human may not use the evil cell, so only the computer has this move. In the frozen case the D at
// 4,1 moves onto the Z at 4,0, and column 0 then holds D in rows 3 to 5.
TEST_F(BoardRules, NoMoveTableLeavesTheBoardUnchanged) {
    // A board on which nobody can move, and changes of one or two cells to it.
    const std::vector<MoveCase> cases = {
        {"a plain swap for both",
         {"DEFWWA", "AWDEEW", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}, true, true, MoveSearch::NoMove::None},
        {"only by moving a block onto an evil one: the computer's",
         {"DEFWWA", "AWDEED", "EDVDFA", "EFWAWF", "WDWAWD", "DAEDFE"}, false, true, MoveSearch::NoMove::PassTurn},
        {"only by moving a block onto a frozen one: the computer's",
         {"DEFWWA", "AWDEED", "EADDFA", "DFWAWF", "ZDWAWD", "DAEDFE"}, false, true, MoveSearch::NoMove::PassTurn},
        {"only by moving a frozen block: nobody's",
         {"DEFWWA", "AWDEED", "EZDDFA", "EFAAWF", "WDWAWD", "DAEDFE"}, false, false, MoveSearch::NoMove::Explode},
        {"the same block unfrozen: everybody's",
         {"DEFWWA", "AWDEED", "EADDFA", "EFAAWF", "WDWAWD", "DAEDFE"}, true, true, MoveSearch::NoMove::None},
        {"a line only through the uni block that moves: nobody's",
         {"DEFWWA", "AWDEED", "UADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}, false, false, MoveSearch::NoMove::Explode},
        {"no move at all", {"DEFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"}, false, false,
         MoveSearch::NoMove::Explode},
    };
    for (const auto& c : cases) {
        auto m = matrixOf(c.board);
        // A copy, not a reference, so it keeps the old kinds whatever the searches do to the
        // matrix.
        const auto before = m.kinds();
        const bool human = !MoveSearch::search(m, 1).empty();
        // Checked after each search and not just at the end, because the second search runs on the
        // same matrix and would judge another board if the first left a swap behind.
        EXPECT_EQ(m.kinds(), before) << c.name;
        const bool computer = !MoveSearch::search(m, 2).empty();
        EXPECT_EQ(m.kinds(), before) << c.name;
        EXPECT_EQ(human, c.human) << c.name;
        EXPECT_EQ(computer, c.computer) << c.name;
        // The human's result decides first: a move for the human means None. Without one, the turn
        // passes if the computer can move, and blocks explode if neither side can.
        EXPECT_EQ(MoveSearch::noMoveRule(human, computer), c.rule) << c.name;
    }
}

TEST_F(BoardRules, CandidatesAndTheirStableSort) {
    // Moving (1,3) up makes a row of 4 and, moving the water at (0,3) down, nothing; moving
    // (1,0) up makes a row of 3.
    auto m = matrixOf({"DFFWFE", "FEAFWA", "AWDEAD", "WADWDE", "EDWAEW", "DWEDWA"});
    auto list = MoveSearch::search(m, 1);
    MoveSearch::sort(list);
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().len, 4);
    EXPECT_EQ(list.front().type, BlockKinds::FIRE);
    // Here one is the block that makes the line and two the cell it moves to: the fire at 1,3 goes
    // up to row 0, which then reads D F F F F E.
    EXPECT_EQ(list.front().one->row, 1);
    EXPECT_EQ(list.front().one->col, 3);
    EXPECT_EQ(list.front().two->row, 0);
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_GE(list[i - 1].len, list[i].len);
        // The group length decides only between lines of equal length. A longer line comes first
        // whatever its group.
        if (list[i - 1].len == list[i].len) {
            EXPECT_GE(list[i - 1].lenGroup, list[i].lenGroup);
        }
    }
    // Equal keys keep the search order (columns from 5, rows from 5).
    std::vector<MoveCandidate> ties{{m.getBoxByField(0, 0), m.getBoxByField(0, 1), 3, 1, "a"},
                                    {m.getBoxByField(1, 0), m.getBoxByField(1, 1), 3, 1, "b"},
                                    {m.getBoxByField(2, 0), m.getBoxByField(2, 1), 4, 1, "c"},
                                    {m.getBoxByField(3, 0), m.getBoxByField(3, 1), 3, 1, "d"}};
    // Entry c leads with its length of 4. The other three agree in both keys, so only a stable
    // sort is sure to leave them as a, b, d. The type serves here as a label to read the order
    // from.
    MoveSearch::sort(ties);
    std::string order;
    for (auto& t : ties) order += t.type;
    EXPECT_EQ(order, "cabd");
}

// Sides 1 and 2 are the human and the computer, as in the move search. This is about the block
// that is moved: frozen is closed to side 2 here, although the table above lets the computer move
// another block onto a frozen one. Side 3 may use even frozen blocks.
TEST_F(BoardRules, ClosedBlocksPerSide) {
    EXPECT_FALSE(MoveSearch::isPermittedBlock(BlockKinds::EVIL, 1));
    EXPECT_FALSE(MoveSearch::isPermittedBlock(BlockKinds::FREEZ, 1));
    EXPECT_TRUE(MoveSearch::isPermittedBlock(BlockKinds::EVIL, 2));
    EXPECT_FALSE(MoveSearch::isPermittedBlock(BlockKinds::FREEZ, 2));
    EXPECT_TRUE(MoveSearch::isPermittedBlock(BlockKinds::FREEZ, 3));
    EXPECT_TRUE(MoveSearch::isPermittedBlock(BlockKinds::UNI, 1));
}

}  // namespace
