// Mission statistics and rules, and the local achievements kit with its own store.
#include <climits>
#include <cmath>
#include <limits>

#include "GameTestEnv.h"
#include "achievcore/achInfo.h"
#include "game/GameStat.h"
#include "gyrfal/Stage.h"
#include "singletons/BONUS_MISSIONS.h"

namespace {

class Missions : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        stat().reset();
        // Cleared by hand because reset() leaves these flags as they are. Otherwise a value set in
        // one test could reach the next.
        stat().maxManaBlue = stat().maxManaGreen = stat().maxManaYellow = stat().maxManaAll = false;
    }
    // Made after the set-up's reset, so never one from before it.
    static GameStat& stat() { return GameStat::instance(); }
};

TEST_F(Missions, ResetKeepsTheMaxManaFlagsAndUsedIdsStayUnique) {
    stat().maxManaBlue = true;
    stat()._arrBlueBox.emplace_back(1);
    stat().addUsedMagic(18);
    // Repeating an id must not lengthen the list, since it records which magic was used and not
    // how often.
    stat().addUsedMagic(18);
    EXPECT_EQ(stat()._arrUsedMagic, (std::vector<int>{18}));
    stat().reset();
    EXPECT_TRUE(stat().maxManaBlue);
    EXPECT_TRUE(stat()._arrBlueBox.empty());
    EXPECT_TRUE(stat()._arrUsedMagic.empty());
}

// The inputs are two yellow boxes, the green mana flag and the used ids 33 and 38. Those two ids
// come out done and their neighbours 34 and 37 do not. Ids 0 and 54 answer false.
TEST_F(Missions, RulesMarkMissionsInTheSharedFlags) {
    stat()._arrYellowBox.assign(2, runtime::Value(1));
    stat().maxManaGreen = true;
    stat().addUsedMagic(33);
    stat().addUsedMagic(38);
    const struct {
        int id;
        bool want;
    } cases[] = {{2, true},  {6, true},   {10, false}, {1, false}, {15, true},  {13, false}, {16, false},
                 {22, true},  {33, true}, {34, false}, {36, false}, {17, true}, {18, true},  {37, false},
                 {38, true},  {43, true}, {44, true},  {0, false},  {54, false}};
    for (auto& c : cases) {
        EXPECT_EQ(stat().setAndReturnStatusMission(c.id), c.want) << c.id;
        // The status read back must match the answer just given, for refusals as well as for
        // successes.
        EXPECT_EQ(stat().getStatusByMission(c.id), c.want) << c.id;
    }
    // Mission 43 is marked done whether or not it was used.
    stat().addUsedMagic(43);
    // Mission 43 is already marked by the loop. Dropping the shared flags makes the next call
    // judge it afresh instead of repeating the stored answer.
    GV::arrBonusMissions.clear();
    EXPECT_TRUE(stat().setAndReturnStatusMission(43));
    // A mission already done answers true and changes nothing.
    stat()._arrYellowBox.clear();
    EXPECT_TRUE(stat().setAndReturnStatusMission(43));
    EXPECT_FALSE(stat().getStatusByMission(200));
}

TEST_F(Missions, StarCountStaysZero) {
    // A total other than zero, so that both a reset and an addition by the calls below would show.
    GV::starsTotal = 5;
    BONUS_MISSIONS::instance().checkBonusMissions({});
    BONUS_MISSIONS::instance().clearAll();
    EXPECT_EQ(GV::starsTotal, 5);
    EXPECT_EQ(BONUS_MISSIONS::instance().stars(), 0);
}

class AchievementsKit : public GameModelTest {};

TEST_F(AchievementsKit, ClearingTheSaveStoreLeavesTheUnusedKitAlone) {
    auto& save = openSaveStore();
    GV::saveCookie->put("AssetSlot1", 1);
    // Counted before the clear. Clearing the save store also reaches the kit, and a kit that was
    // never set up must not open a store of its own because of that.
    auto stores = env->stores().size();
    GV::saveCookie->clear();
    EXPECT_FALSE(GV::saveCookie->isKeyExist("AssetSlot1"));
    EXPECT_EQ(env->stores().size(), stores) << "the kit opened no store";
    EXPECT_EQ(save.writes(), 1);
}

// openSaveStore makes the kit follow the save store, so clearing that one sets the counts to 0.
// The kit's own store is not followed, and clearing it leaves the counts in memory alone.
TEST_F(AchievementsKit, ClearingTheSaveStoreZeroesTheKitButClearingTheKitsOwnDoesNot) {
    openSaveStore();
    ach::init("kit", achInfo::create());
    ach::addAchToDB("waves", "Waves", "", 3);
    ach::setAchCnt("waves", 2);
    GV::saveCookie->clear();
    EXPECT_EQ(ach::db["waves"].cntCur, 0);
    // Raised again, since a count still at 0 could not show whether the second clear had touched
    // it.
    ach::setAchCnt("waves", 2);
    Cookie("kit").clear();  // the kit's own store: nothing else is reset
    EXPECT_EQ(ach::db["waves"].cntCur, 2);
}

TEST_F(AchievementsKit, CountersUnlockAtTheNeededCount) {
    auto panel = achInfo::create();
    ach::init("kit", panel);
    auto& kit = *std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("kit"));
    ach::addAchToDB("waves", "Waves", "Cast three spells", 3);
    // The answer is true only when the call unlocks the item: 2 of 3 is stored but gives false.
    // The increment that follows reaches 3 and activates it.
    EXPECT_FALSE(ach::setAchCnt("waves", 2));
    EXPECT_EQ(ach::db["waves"].cntCur, 2);
    ach::incAchCnt("waves");
    EXPECT_TRUE(ach::db["waves"].active);
    EXPECT_FALSE(ach::setAchCnt("waves", 9)) << "an active item changes nothing";
    EXPECT_EQ(ach::db["waves"].cntCur, 3);

    ach::addAchToDB("big", "Big", "", 2);
    // Memory and store part ways here. The count in memory stops at the needed 2, while the store
    // keeps the given 5, so a later load brings back 5.
    EXPECT_TRUE(ach::setAchCnt("big", 5));
    EXPECT_EQ(ach::db["big"].cntCur, 2);
    auto* stored = kit.stored().find("cookie")->record();
    EXPECT_EQ(*stored->find("key_big_cntCur")->integer(), 5) << "the given count is stored";
    EXPECT_EQ(*stored->find("key_big_active")->flag(), true);

    // False covers two cases, an item that is already active and an id that is not registered.
    EXPECT_FALSE(ach::getAch("big"));
    EXPECT_FALSE(ach::getAch("unknown"));
    EXPECT_FALSE(ach::setAchCnt("unknown", 1));
    ach::incAchCnt("unknown");
    EXPECT_TRUE(logHas("unknown achievement unknown"));

    // Changed in memory only, so that the load has to restore it from the store.
    ach::db["big"].active = false;
    ach::loadAchFromCookie();
    EXPECT_TRUE(ach::db["big"].active);
    EXPECT_EQ(ach::db["big"].cntCur, 5);
    int writes = kit.writes();
    // Puts the items back to inactive with count 0 and stores that. The load afterwards proves
    // that the store was reset too, since it would otherwise bring back the 5.
    ach::initAchCookie();
    EXPECT_EQ(kit.writes(), writes + 1) << "one flush for all items";
    EXPECT_FALSE(ach::db["waves"].active);
    ach::loadAchFromCookie();
    EXPECT_FALSE(ach::db["big"].active);
    EXPECT_EQ(ach::db["big"].cntCur, 0);

    ach::db.clear();  // an open store is flushed even with nothing registered
    writes = kit.writes();
    ach::initAchCookie();
    EXPECT_EQ(kit.writes(), writes + 1);
}

TEST_F(AchievementsKit, HandEditedCountsReadAsWholeNumbersInRangeOrZero) {
    ach::init("kit", achInfo::create());
    auto& kit = *std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("kit"));
    ach::addAchToDB("big", "Big", "", 2);
    // Writes the item's entries, so that the loop has a stored record to edit.
    ach::initAchCookie();
    // What is not a number, is infinite or is text reads as 0. Finite numbers are held within the
    // int range and lose their fraction, so 1e300 becomes INT_MAX and 1.9 becomes 1.
    const struct {
        runtime::Value stored;
        int count;
    } cases[] = {{runtime::Value(std::nan("")), 0},
                 {runtime::Value(std::numeric_limits<double>::infinity()), 0},
                 {runtime::Value(1e300), INT_MAX},
                 {runtime::Value(-1e300), INT_MIN},
                 {runtime::Value(1.9), 1},
                 {runtime::Value("many"), 0},
                 {runtime::Value(4), 4}};
    for (const auto& c : cases) {
        // Edits the stored record directly, past the kit, as a changed file on disk would look to
        // it.
        kit.data().find("cookie")->record()->set("key_big_cntCur", c.stored);
        // A count that no row expects, so a load that skipped a bad value instead of setting it
        // would be caught.
        ach::db["big"].cntCur = -7;
        ach::loadAchFromCookie();
        EXPECT_EQ(ach::db["big"].cntCur, c.count) << runtime::typeName(c.stored.type());
    }
    EXPECT_TRUE(logHas("ach.loadAchFromCookie() big_cntCur is not a count, read as 0"));
}

TEST(AlphaFader, FadesStepByStepOnStageFramesAndHidesAtTheBottom) {
    auto stage = gyrfal::Stage::create();
    auto panel = achInfo::create();
    // The fade advances on stage frames, so the panel has to be on the stage for anything to move.
    stage->addChild(panel);
    EXPECT_FALSE(panel->visible());
    stage->advanceFrame(1.0 / 60);  // hidden: nothing
    EXPECT_EQ(panel->alpha(), 1);
    panel->startFadeIn();
    EXPECT_EQ(panel->alpha(), 0);
    stage->advanceFrame(1.0 / 60);
    // Each frame adds a tenth. The small tolerance allows for a step that floating point cannot
    // hold exactly.
    EXPECT_NEAR(panel->alpha(), 0.1, 1e-6);
    // Nine more steps reach full alpha. The extra frames check that it stops at 1.
    for (int i = 0; i < 20; ++i) stage->advanceFrame(1.0 / 60);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(panel->visible());
    // The timer starts the fade out, which steps down by the same tenth. After 8 frames about 0.2
    // is left and the panel still shows. The next 4 take it past the bottom, where alpha is held
    // at 0, the panel hides and the fading flag clears.
    panel->onTimer();
    EXPECT_TRUE(panel->fadingOut());
    for (int i = 0; i < 8; ++i) stage->advanceFrame(1.0 / 60);
    EXPECT_TRUE(panel->visible());
    for (int i = 0; i < 4; ++i) stage->advanceFrame(1.0 / 60);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_FALSE(panel->fadingOut());
}

}  // namespace
