// The battle's own spell manager on `magicOn`: both stacks cut to three, only the head of the
// side on turn cast, "Magic Wave" for the human's three slots, a record that gives no spell
// skipped with the turn going on, and the freeze's thaw inside its own build.
#include "battle/BattleFixture.h"

#include "game/BlockKinds.h"
#include "game/fabrics/MagicFabric.h"
#include "managers/ManagerMagicEffects.h"
#include "vo/SpellVO.h"

namespace battle_test {
namespace {

using Stack = std::vector<std::shared_ptr<SpellVO>>;

class SpellDispatchTest : public BattleFixture {
public:
    void enter(const std::vector<std::string>& spells = {}) {
        enterBattle("Human", 3, spells);
        setBoard(kQuiet);
        POPUP::instance().remove();
    }
    // Records that no spell class knows, named after their place.
    static Stack unknown(const std::string& name, int n) {
        Stack out;
        for (int i = 0; i < n; ++i) {
            auto vo = std::make_shared<SpellVO>();
            vo->id = name + std::to_string(i);
            vo->block = "block_fire";
            vo->name = vo->id;
            out.push_back(vo);
        }
        return out;
    }
    // The board has settled on the side's turn and asks for its spell.
    void dispatch(bool human) {
        GV::isTurnPlayer = human;
        board().setPlayerMoveComplete(false);
        GV::game_signals->magicOn.dispatch();
    }
    int skipped(const std::string& id) const { return linesWith("MAGIC EFFECT IS NULL!!! \"" + id + "\""); }
    bool damaged(int side) const {
        for (const auto& m : mana)
            if (m.id == "damage" && m.side == side) return true;
        return false;
    }
};

TEST_F(SpellDispatchTest, BothStacksAreCutToThreeAndOnlyTheHeadOfTheSideOnTurnIsTaken) {
    for (const bool human : {true, false}) {
        SCOPED_TRACE(human ? "the human's dispatch" : "the computer's dispatch");
        enter();
        const Stack left = unknown("left", 5), right = unknown("right", 5);
        GV::magicStackLeft = left;
        GV::magicStackRight = right;
        dispatch(human);
        const Stack& own = human ? left : right;
        const Stack& other = human ? right : left;
        EXPECT_EQ(human ? GV::magicStackLeft : GV::magicStackRight, (Stack{own[1], own[2]}));
        EXPECT_EQ(human ? GV::magicStackRight : GV::magicStackLeft, (Stack{other[0], other[1], other[2]}));
        EXPECT_EQ(skipped(own[0]->id), 1);
        if (!human) {
            // The computer's turn goes on through its two other records, then its attack; the
            // two dropped ones are never cast.
            EXPECT_TRUE(runUntil([] { return GV::isTurnPlayer; }, 20));
            EXPECT_EQ(skipped("right1"), 1);
            EXPECT_EQ(skipped("right2"), 1);
            EXPECT_EQ(skipped("right3"), 0);
            EXPECT_EQ(skipped("right4"), 0);
            EXPECT_TRUE(damaged(1));
            EXPECT_EQ(GV::magicStackLeft.size(), 3u);
        }
        screen->resetParams();
    }
}

TEST_F(SpellDispatchTest, MagicWaveNeedsTheHumansThreeSlotsSinceTheLastAwardAndNeverTheComputers) {
    enter();
    struct Step {
        const char* name;
        bool human;
        int set;  // the slot whose flag goes up before the dispatch (0: none, 4: all three)
        int waves;
        bool flags[3];
    };
    const Step steps[] = {
        {"slot 1", true, 1, 0, {true, false, false}},
        {"slot 2 at a later dispatch", true, 2, 0, {true, true, false}},
        {"slot 3, the computer dispatching", false, 3, 0, {true, true, true}},
        {"the human's next dispatch", true, 0, 1, {false, false, false}},
        {"all three again", true, 4, 2, {false, false, false}},
    };
    bool* flags[3] = {&GV::spellActivity1, &GV::spellActivity2, &GV::spellActivity3};
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < 3; ++i)
            if (s.set == i + 1 || s.set == 4) *flags[i] = true;
        (s.human ? GV::magicStackLeft : GV::magicStackRight) = unknown("wave" + std::to_string(n++) + "_", 1);
        dispatch(s.human);
        EXPECT_EQ(achievements("Magic Wave"), s.waves);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(*flags[i], s.flags[i]) << "flag " << i + 1;
        // Whoever's turn it was goes on: the computer's to its attack and back to the human.
        EXPECT_TRUE(runUntil([] { return GV::isTurnPlayer && Puzzle::instance().managerPuzzle()->isPlayerMoveComplete(); }, 20));
        GV::magicStackLeft.clear();
        GV::magicStackRight.clear();
    }
}

TEST_F(SpellDispatchTest, ARecordThatGivesNoSpellIsLoggedItsSlotEmptiedAndTheTurnGoesOn) {
    enter({"fire:random", "fire:boom", "earth:replace"});
    // A slot's own record that no spell class knows (a broken rules file): emptied, so the end of
    // the board does not queue it again at once, and the human's board opens again.
    auto record = GV::gamesettings->getSpellVO("fire", "random");
    ASSERT_TRUE(record);
    record->id = "broken";
    GV::setValueMana1_Left(12);
    GV::setValueMana2_Left(12);
    GV::magicStackLeft = {record};
    dispatch(true);
    EXPECT_EQ(skipped("broken"), 1);
    // Its slot is paid off; the check after the payment queues only the other full slot.
    EXPECT_DOUBLE_EQ(screen->slot(1, 0).mana, 0);
    EXPECT_DOUBLE_EQ(screen->slot(1, 1).mana, 12);
    const Stack boom{GV::gamesettings->getSpellVO("fire", "boom")};
    EXPECT_EQ(GV::magicStackLeft, boom);
    EXPECT_FALSE(board().isPlayerMoveComplete());  // never from inside the dispatch
    frames(2);
    EXPECT_EQ(GV::magicStackLeft, boom);
    EXPECT_TRUE(board().isPlayerMoveComplete());
    EXPECT_TRUE(screen->journal().casts(1).empty());

    // The computer's unknown record: its turn goes on to its attack and the hand-over.
    GV::magicStackLeft.clear();
    GV::magicStackRight = unknown("stray", 1);
    mana.clear();
    dispatch(false);
    EXPECT_EQ(skipped("stray0"), 1);
    EXPECT_TRUE(runUntil([] { return GV::isTurnPlayer; }, 20));
    EXPECT_TRUE(damaged(1));
}

TEST_F(SpellDispatchTest, TheFreezeBuildsAThawInsideItsOwnBuildAndTheTurnStillGoesOn) {
    enter({"water:replace", "fire:random", "fire:boom"});
    GV::dicPlayerSpellLevel["water:replace"] = 0;  // two blocks
    // Two frozen blocks from an earlier freeze; neither makes a line as water.
    auto start = kQuiet;
    start[2][0] = 'Z';
    start[5][5] = 'Z';
    setBoard(start);
    auto manager = screen->managerMagicEffects();
    ASSERT_TRUE(manager);
    const auto fabric = manager->magicFabric();
    GV::isFreezedBlocks = true;
    GV::magicStackLeft = {GV::gamesettings->getSpellVO("water", "replace")};
    dispatch(true);
    // The freeze's antiFreez ran inside the build and gave the manager a new factory; the build
    // went on with its own and made the second thaw.
    EXPECT_NE(manager->magicFabric(), fabric);
    EXPECT_TRUE(manager->magicFabric());
    EXPECT_FALSE(GV::isFreezedBlocks);
    EXPECT_TRUE(GV::magicStackLeft.empty());
    EXPECT_EQ(screen->journal().casts(1).at("water:replace"), 1);
    EXPECT_EQ(linesWith("MAGIC EFFECT IS NULL"), 0);
    runSeconds(0.6);
    EXPECT_EQ(linesWith("2 frozen blocks thaw"), 2);
    EXPECT_EQ(rows()[2][0], 'W');
    EXPECT_EQ(rows()[5][5], 'W');
    // The freeze itself: paid, two water blocks frozen, and after its pause the board opens.
    EXPECT_TRUE(runUntil([&] { return board().isPlayerMoveComplete(); }, 10));
    int frozen = 0;
    for (const auto& r : rows()) frozen += static_cast<int>(std::count(r.begin(), r.end(), 'Z'));
    EXPECT_EQ(frozen, 2);
    EXPECT_NE(std::find(mana.begin(), mana.end(), Mana{1, "block_water", 0, 0}), mana.end());
}

}  // namespace
}  // namespace battle_test
