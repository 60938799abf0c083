// The spells belong to the battle they were cast in: a game over or an exit stops them where
// they are, and after a new battle nothing of the old one acts; the spell table's rows.
#include "SpellFixture.h"

#include "game/magic/SpellAntiFreez.h"
#include "game/magic/SpellBoom.h"
#include "game/magic/SpellFreez.h"
#include "game/magic/SpellRandom.h"
#include "game/magic/SpellReplace.h"
#include "game/magic/SpellSuperMana.h"

namespace {

using namespace spell_test;

const std::vector<std::string> kPlain = {"FWEVFW", "WEVFWE", "EVFWEV", "VFWEVF", "FWEVFW", "WEVFWE"};
const std::vector<std::string> kTargets = {"FWEVFW", "WEAFWE", "EVFWEV", "VFWZVF", "FWEVDW", "WEVFWE"};

class SpellScopeTest : public SpellFixture {
public:
    void SetUp() override { ASSERT_TRUE(startSpellRun()); }

    std::size_t timerListeners() const { return GV::game_signals->timer.numListeners(); }
    void stepSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frames(1);
    }
};

TEST_F(SpellScopeTest, AGameOverDuringTheBombsPauseStopsTheSpellWhereItIs) {
    fillBoard(kTargets);
    const auto listeners = timerListeners();
    std::weak_ptr<SpellBoom> weak;
    {
        auto spell = castAs<SpellBoom>("fire", "boom", 3);
        weak = spell;
        ASSERT_TRUE(runUntil([&] { return spell->bomb() != nullptr; }));
        EXPECT_EQ(timerListeners(), listeners + 1);
        stepSeconds(0.5);
        // The hand-over of the other side's turn ends the battle.
        GV::valueLifeRight = 0;
        board->setPlayerTurn(false);
        ASSERT_TRUE(GV::isGameOver);
        stepSeconds(2);
        EXPECT_TRUE(spell->abandoned());
        EXPECT_FALSE(spell->bomb());
        EXPECT_EQ(spell->lights(), 0u);
        EXPECT_TRUE(spell->bombWavesPoints().empty());
    }
    EXPECT_EQ(boardRows(), kTargets);  // no blast
    EXPECT_TRUE(host->medals.empty());
    EXPECT_EQ(handBacks(), 0);
    EXPECT_EQ(timerListeners(), listeners);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SpellScopeTest, AGameOverDuringAChangingSpellsPauseHandsNothingBack) {
    fillBoard(kTargets);
    std::weak_ptr<Spells> weak = cast("water", "replace", 3);
    ASSERT_TRUE(runUntil([&] { return count(boardRows(), 'Z') > 1; }));
    stepSeconds(0.3);
    GV::isGameOver = true;  // the exit button's flag, before anything is torn down
    stepSeconds(2);
    EXPECT_EQ(handBacks(), 0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SpellScopeTest, AGameOverDuringTheIntroLeavesTheSlotUnpaidAndTheBoardAlone) {
    fillBoard(kTargets);
    auto spell = castAs<SpellRandom>("earth", "random", 3);
    stepSeconds(0.3);
    GV::isGameOver = true;
    stepSeconds(2);
    EXPECT_TRUE(mana.empty());
    EXPECT_TRUE(spell->drained().empty());
    EXPECT_EQ(boardRows(), kTargets);
    EXPECT_FALSE(spell->introClip());
    EXPECT_FALSE(spell->introClip2());
}

TEST_F(SpellScopeTest, AfterAnExitAndANewBattleNothingOfTheOldBattlesSpellsActs) {
    // Three spells of the old battle caught at three moments: a rain in its highlight, a
    // replace in its pause of battle time, a thaw in its highlight.
    fillBoard(kTargets);
    const auto listeners = timerListeners();
    GV::isTurnPlayer = true;
    std::weak_ptr<Spells> replace = SpellReplace::create(record("fire", "replace"));
    ASSERT_TRUE(runUntil([&] { return replace.lock() && replace.lock()->changedCells().size() == 2; }));
    std::weak_ptr<Spells> rain = cast("water", "random", 3);
    ASSERT_TRUE(runUntil([&] { return rain.lock() && rain.lock()->lights() > 0; }));
    fillBoard(kTargets);
    GV::game_signals->antiFreez.dispatch();
    ASSERT_EQ(thaws.size(), 1u);
    std::weak_ptr<Spells> thaw = thaws.back();
    ASSERT_FALSE(thaw.expired());
    frames(2);
    EXPECT_EQ(handBacks(), 0);                   // the replace still waits out its second
    EXPECT_EQ(timerListeners(), listeners + 1);  // on the battle clock
    exitBattle();

    // The next battle, under the same tag, on the same kinds of board.
    newBattle("Human", 3, kTargets);
    thaws.clear();
    env->clearLog();
    frames(1);
    stepSeconds(3);
    EXPECT_EQ(boardRows(), kTargets);
    EXPECT_EQ(handBacks(), 0);
    EXPECT_TRUE(host->medals.empty());
    EXPECT_TRUE(mana.empty());
    EXPECT_TRUE(replace.expired());
    EXPECT_TRUE(rain.expired());
    EXPECT_TRUE(thaw.expired());
    EXPECT_EQ(timerListeners(), listeners);

    // One antiFreez in the new battle is one thaw, and it thaws its frozen block once.
    GV::game_signals->antiFreez.dispatch();
    EXPECT_EQ(thaws.size(), 1u);
    stepSeconds(0.6);
    EXPECT_EQ(env->loggedCount("SpellAntiFreez()"), 1);
    EXPECT_EQ(boardRows()[3][3], 'W');
    EXPECT_EQ(count(boardRows(), 'Z'), 0);
}

TEST_F(SpellScopeTest, TheTableBuildsTheSpellsOfEachRecordAndNothingForAnUnknownOne) {
    struct Row {
        const char* magic;
        const char* spell;
        const char* built;  // the class of the spell the table answers
    };
    const Row rows[] = {
        {"fire", "random", "SpellRandom"},      {"earth", "random", "SpellRandom"},
        {"water", "boom", "SpellBoom"},         {"fire", "replace", "SpellAntiFreez"},
        {"water", "replace", "SpellAntiFreez"}, {"earth", "replace", "SpellAntiFreez"},
    };
    auto classOf = [](const std::shared_ptr<Spells>& s) -> std::string {
        if (std::dynamic_pointer_cast<SpellRandom>(s)) return "SpellRandom";
        if (std::dynamic_pointer_cast<SpellBoom>(s)) return "SpellBoom";
        if (std::dynamic_pointer_cast<SpellReplace>(s)) return "SpellReplace";
        if (std::dynamic_pointer_cast<SpellSuperMana>(s)) return "SpellSuperMana";
        if (std::dynamic_pointer_cast<SpellFreez>(s)) return "SpellFreez";
        if (std::dynamic_pointer_cast<SpellAntiFreez>(s)) return "SpellAntiFreez";
        return s ? "other" : "none";
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.magic) + ":" + r.spell);
        fillBoard(kTargets);
        auto spell = cast(r.magic, r.spell, 0, 2);
        EXPECT_EQ(classOf(spell), r.built);
        settle();
    }
    auto thaw = std::make_shared<SpellVO>();
    thaw->id = "antifreez";
    EXPECT_EQ(classOf(castSpell(thaw)), "SpellAntiFreez");
    auto unknown = std::make_shared<SpellVO>();
    unknown->id = "freez";
    unknown->block = "block_water";
    const auto before = boardRows();
    GV::isFreezedBlocks = true;
    EXPECT_EQ(castSpell(unknown), nullptr);
    EXPECT_EQ(castSpell(nullptr), nullptr);
    EXPECT_TRUE(GV::isFreezedBlocks);  // no thaw either
    stepSeconds(2);
    EXPECT_EQ(boardRows(), before);
    EXPECT_EQ(handBacks(), 0);
}

TEST_F(SpellScopeTest, ASpellCastWithoutABattleDoesNothing) {
    exitBattle();
    GV::isGameOver = false;
    ASSERT_FALSE(Puzzle::instance().managerPuzzle());
    std::weak_ptr<Spells> weak = cast("fire", "boom", 0);
    stepSeconds(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(mana.empty());
}

}  // namespace
