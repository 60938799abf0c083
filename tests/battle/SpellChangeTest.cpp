// The block-changing spells on fixed boards: water to fire, attack and defence to uni, the
// freeze, and the thaw by the turn count, by the next cast and beside a moving board.
#include "SpellFixture.h"

#include "game/BlockKinds.h"
#include "game/magic/SpellAntiFreez.h"
#include "game/magic/SpellSuperMana.h"

namespace {

using namespace spell_test;

// Attack, defence, earth and evil only, with no line.
const std::vector<std::string> kDry = {"ADEVAD", "DEVADE", "EVADEV", "VADEVA", "ADEVAD", "DEVADE"};
// Fire, water, earth and evil only, with no line.
const std::vector<std::string> kPlain = {"FWEVFW", "WEVFWE", "EVFWEV", "VFWEVF", "FWEVFW", "WEVFWE"};

std::vector<std::string> with(std::vector<std::string> rows, std::initializer_list<std::tuple<int, int, char>> cells) {
    for (auto [r, c, letter] : cells) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = letter;
    return rows;
}

// Five water blocks on the dry board; none of them makes a line as fire.
const std::vector<std::string> kFiveWater =
    with(kDry, {{0, 0, 'W'}, {1, 3, 'W'}, {2, 5, 'W'}, {4, 1, 'W'}, {5, 4, 'W'}});

class SpellChangeTest : public SpellFixture {
public:
    void SetUp() override { ASSERT_TRUE(startSpellRun()); }

    bool heardSound(const std::string& id) const {
        for (const auto& h : heard)
            if (h.what == "sound" && h.arg == id) return true;
        return false;
    }
    // Every cell either empty or a block with its clip, of the kind the clip shows.
    static void expectNoGhost() {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const auto& cell = cellAt(r, c);
                EXPECT_EQ(cell.empty(), cell.object == nullptr) << r << "," << c;
                if (cell.object && GV::elementsCreator) {
                    EXPECT_EQ(cell.object->texture(), GV::elementsCreator->getTexture(cell.typeName)) << r << "," << c;
                }
            }
    }
    int thawsAlive() const {
        int n = 0;
        for (const auto& w : thaws) n += !w.expired();
        return n;
    }
};

TEST_F(SpellChangeTest, FireReplaceTurnsItsCountOfWaterBlocksIntoFireAndHandsOnAfterOneSecond) {
    fillBoard(kFiveWater);
    auto spell = cast("fire", "replace", 0);
    ASSERT_TRUE(spell);  // the thaw the factory builds after it
    GV::isTurnPlayer = true;
    runFor(0.85);  // the intro (10 frames at 12 a second)
    EXPECT_TRUE(heardSound("blick_blocks"));
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_fire", 0, 0, 2}}));
    runFor(0.5);  // the highlights fade in
    EXPECT_TRUE(heardSound("block_replace"));
    auto rows = boardRows();
    EXPECT_EQ(count(rows, 'F'), 2);
    EXPECT_EQ(count(rows, 'W'), 3);
    EXPECT_TRUE(field->getChildByName("AssetPuzzleBoxBlueDead"));  // the old kind dies over the cell
    EXPECT_EQ(board->numDeadBox(), 0);                             // and the board does not wait for it
    expectNoGhost();
    runFor(0.9);
    EXPECT_EQ(handBacks(), 0);
    EXPECT_FALSE(field->getChildByName("AssetPuzzleBoxBlueDead"));
    runFor(0.15);
    EXPECT_EQ(handBacks(), 1);
    EXPECT_TRUE(mana.size() == 1);  // neither a medal nor a battle value
    EXPECT_TRUE(host->medals.empty());
}

TEST_F(SpellChangeTest, FireReplaceWithFewerWaterBlocksChangesThemAllAndWithNoneHandsOnAfterItsIntro) {
    fillBoard(with(kDry, {{3, 3, 'W'}}));
    cast("fire", "replace", 0);
    settle();
    EXPECT_EQ(count(boardRows(), 'F'), 1);
    EXPECT_EQ(count(boardRows(), 'W'), 0);

    fillBoard(kDry);
    cast("fire", "replace", 0);
    runFor(0.8);
    EXPECT_EQ(handBacks(), 0);
    runFor(0.1);
    EXPECT_EQ(handBacks(), 1);
    EXPECT_EQ(boardRows(), kDry);
}

TEST_F(SpellChangeTest, AFireLineMadeByTheChangeIsClearedByTheRescanForTheCaster) {
    fillBoard(with(kDry, {{3, 0, 'F'}, {3, 1, 'F'}, {3, 2, 'W'}}));
    cast("fire", "replace", 3);
    ASSERT_TRUE(runUntil([&] { return mana.size() > 1; }));
    EXPECT_EQ(mana[1].side, 1);
    EXPECT_EQ(mana[1].id, "block_fire");
    EXPECT_EQ(mana[1].count, 3);
}

TEST_F(SpellChangeTest, SuperManaTurnsAttackAndDefenceBlocksIntoUniBlocks) {
    fillBoard(with(kPlain, {{0, 0, 'A'}, {5, 5, 'D'}}));
    auto spell = cast("earth", "replace", 1);  // two blocks
    ASSERT_TRUE(runUntil([&] { return count(boardRows(), 'U') == 2; }));
    auto rows = boardRows();
    EXPECT_EQ(rows[0][0], 'U');
    EXPECT_EQ(rows[5][5], 'U');
    EXPECT_TRUE(field->getChildByName("AssetPuzzleBoxUniDead"));  // the new kind's clip
    expectNoGhost();
    EXPECT_EQ(mana.front(), (Payment{1, "block_earth", 0, 0, 0}));
    EXPECT_TRUE(host->medals.empty());
    ASSERT_TRUE(runUntil([&] { return handBacks() == 1; }));
}

TEST_F(SpellChangeTest, TheSuperManaIntroIsTheDrainsWithTheSecondClipLower) {
    fillBoard(with(kPlain, {{0, 0, 'A'}}));
    GV::isTurnPlayer = false;
    auto vo = record("earth", "replace");
    auto spell = SpellSuperMana::create(vo);
    runFor(0.55);
    ASSERT_TRUE(spell->introClip2());
    EXPECT_FLOAT_EQ(spell->introClip2()->y(), Spells::yVampireOwnSuperMana);
    auto right = fabric->activeRightClaster();
    EXPECT_FLOAT_EQ(spell->introClip2()->x(), right->x() + std::floor(right->width() / 2));
}

TEST_F(SpellChangeTest, TheFreezeFreezesWaterBlocksPaysEveryWaterSlotAndLeavesTheFlagDown) {
    fillBoard(kFiveWater);
    GV::turnFreezSumm = 5;
    auto spell = cast("water", "replace", 0);  // two blocks
    EXPECT_EQ(antiFreez, 1);
    EXPECT_EQ(GV::turnFreezSave, 5);
    EXPECT_FALSE(GV::isFreezedBlocks);  // raised by the freeze, lowered by the thaw after it
    runFor(0.85);
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_water", 0, 0, std::nullopt}}));
    runFor(0.5);
    EXPECT_TRUE(heardSound("block_replace"));
    EXPECT_TRUE(heardSound("spell_freez"));
    EXPECT_EQ(count(boardRows(), 'Z'), 2);
    EXPECT_EQ(count(boardRows(), 'W'), 3);
    expectNoGhost();
    ASSERT_TRUE(runUntil([&] { return handBacks() == 1; }));
    // They stay frozen: nothing thaws them but a thaw.
    runFor(1);
    EXPECT_EQ(count(boardRows(), 'Z'), 2);
}

TEST_F(SpellChangeTest, AFreezeOnADryBoardIsPaidAndHandsOnAfterItsIntro) {
    fillBoard(kDry);
    cast("water", "replace", 3);
    runFor(0.9);
    EXPECT_EQ(handBacks(), 1);
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_water", 0, 0, std::nullopt}}));
    EXPECT_EQ(boardRows(), kDry);
}

TEST_F(SpellChangeTest, AFreezeWhileBlocksAreFrozenThawsThemFirstAndMayFreezeThemAgain) {
    fillBoard(with(kFiveWater, {{0, 0, 'Z'}, {1, 3, 'Z'}}));  // two frozen, three water
    auto factoryThaw = std::dynamic_pointer_cast<SpellAntiFreez>(cast("water", "replace", 3));  // five blocks
    // Two thaws of the same two blocks: the freeze's own signal and the factory's; each frozen
    // block becomes one water block before the freeze chooses.
    ASSERT_EQ(thawsAlive(), 1);
    auto signalThaw = std::dynamic_pointer_cast<SpellAntiFreez>(thaws.back().lock());
    ASSERT_TRUE(factoryThaw && signalThaw);
    EXPECT_EQ(factoryThaw->targets().size(), 2u);
    EXPECT_EQ(signalThaw->targets().size(), 2u);
    runFor(0.55);
    EXPECT_EQ(count(boardRows(), 'Z'), 0);
    EXPECT_EQ(count(boardRows(), 'W'), 5);
    expectNoGhost();
    ASSERT_TRUE(runUntil([&] { return handBacks() == 1; }));
    EXPECT_EQ(count(boardRows(), 'Z'), 5);
}

TEST_F(SpellChangeTest, FrozenBlocksThawAtTheSecondHandOverAfterTheFreeze) {
    fillBoard(kFiveWater);
    cast("water", "replace", 3);
    ASSERT_TRUE(runUntil([&] { return handBacks() == 1; }));
    ASSERT_EQ(count(boardRows(), 'Z'), 5);
    board->setPlayerTurn(false);  // to the computer: still frozen
    EXPECT_EQ(antiFreez, 1);
    runFor(0.6);
    EXPECT_EQ(count(boardRows(), 'Z'), 5);
    board->setPlayerTurn(true);  // back to the human: the turn count thaws them
    EXPECT_EQ(antiFreez, 2);
    EXPECT_EQ(count(boardRows(), 'Z'), 5);  // they glow first
    runFor(0.55);
    EXPECT_EQ(count(boardRows(), 'Z'), 0);
    EXPECT_EQ(count(boardRows(), 'W'), 5);
    EXPECT_FALSE(GV::isFreezedBlocks);
    expectNoGhost();
}

TEST_F(SpellChangeTest, TheNextReplaceCastThawsEveryFrozenBlockAtItsStart) {
    fillBoard(with(kFiveWater, {{0, 0, 'Z'}, {4, 1, 'Z'}}));
    GV::isFreezedBlocks = true;
    cast("earth", "replace", 0);  // the super mana, with its thaw
    EXPECT_FALSE(GV::isFreezedBlocks);
    runFor(0.55);
    EXPECT_EQ(count(boardRows(), 'Z'), 0);
    EXPECT_EQ(boardRows()[0][0], 'W');
    EXPECT_EQ(boardRows()[4][1], 'W');
}

TEST_F(SpellChangeTest, TheThawChangesOnlyBlocksStillFrozenWhenItActsFollowingOnesThatFell) {
    fillBoard(with(kPlain, {{1, 1, 'Z'}, {2, 4, 'Z'}, {4, 3, 'Z'}}));
    GV::game_signals->antiFreez.dispatch();
    ASSERT_EQ(thawsAlive(), 1);
    auto& puzzle = Puzzle::instance();
    // Before it acts: (1, 1) dies, and the frozen block of (2, 4) falls to (3, 4), whose block
    // died, as a fall moves a block.
    puzzle.deleteBox(cellAt(1, 1));
    puzzle.deleteBox(cellAt(3, 4));
    auto& from = cellAt(2, 4);
    auto& to = cellAt(3, 4);
    to.object = std::move(from.object);
    to.typeName = std::move(from.typeName);
    to.object->setY(to.point.y);
    from.object.reset();
    from.typeName.clear();
    runFor(0.55);
    auto rows = boardRows();
    EXPECT_EQ(rows[1][1], '.');  // no ghost water in the dead cell
    EXPECT_EQ(rows[2][4], '.');
    EXPECT_EQ(rows[3][4], 'W');  // the fallen block thawed where it lies
    EXPECT_EQ(rows[4][3], 'W');
    expectNoGhost();
}

TEST_F(SpellChangeTest, AThawWithNothingFrozenOnlyLowersTheFlag) {
    fillBoard(kPlain);
    GV::isFreezedBlocks = true;
    auto thaw = SpellAntiFreez::create(thawRecord());
    EXPECT_FALSE(GV::isFreezedBlocks);
    EXPECT_TRUE(thaw->targets().empty());
    EXPECT_TRUE(thaw->ended());
    runFor(1);
    EXPECT_EQ(boardRows(), kPlain);
    EXPECT_EQ(handBacks(), 0);  // a thaw never hands back
}

}  // namespace
