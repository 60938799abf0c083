// The victory and fail popups over a battle that has just ended (GV left as a battle leaves
// it): the victory's bookkeeping, achievements, leaderboard, save and rating prompt, the fail
// popup's finish count that waits for the next save, the ways on by build and level, and the
// browser's native-click store buttons.
#include "CampaignTestEnv.h"

#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptedPageBridge.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/HalcyardRateBoxModule.h"

namespace {

using namespace screens_test;

// The portal in the page: records the scores and medals the game sends.
class ScoringPortal : public RecordingPortal {
public:
    // Joins the three arguments with spaces into one string, so a test can look for the total as a
    // substring whatever the table and title are.
    bool sendTemporaryScore(const std::string& table, const std::string& title, double total) override {
        scores.push_back(table + " " + title + " " + framework::plainNumber(total));
        return true;
    }
    // Drops the first argument. The bare name is enough, because the victory test compares this
    // list with the achievement names it reads from the log.
    bool unlockMedal(const std::string&, const std::string& name) override {
        medals.push_back(name);
        return true;
    }
    std::vector<std::string> scores, medals;
};

// Filled by position in the tests, so the order of the fields matters. {3, 3, "Human", "Ork"}
// keeps the defaults below and scores 500 − 100 seconds + 20 points = 420.
struct Battle {
    int level;           // L, the level just fought
    int reached;         // R, GV's totalLevel before the popup
    const char* side;    // the player's
    const char* enemy;   // the level's army
    double seconds = 100;
    int blocks = 20;     // cleared attack blocks, a point each
    double best = 0;     // the level's best score before
    double count = 0;    // the level's finish count before
    double coins = 1000;
};

class BattlePopupsTest : public CampaignTest {
public:
    // Starts the build, then puts the portal, the page bridge and the rating listener in place
    // before the battle screen is entered. A false from begin() is passed on for the caller's
    // ASSERT_TRUE. It can be called again within one test, and each call makes a new portal and
    // bridge.
    bool beginBattle(Build build) {
        if (!begin(build)) return false;
        portal = std::make_shared<ScoringPortal>();
        // The game and the fixture share this object, which is how the tests can read what the
        // game sent.
        Preloader::_PellucorApi = portal;
        pageBridge = std::make_shared<backend::ScriptedPageBridge>();
        // The function does nothing and returns an empty value. What counts is the entry in
        // calls(), which midRollsSoFar() looks for.
        pageBridge->defineFunction("showMidRoll", [](const runtime::List&) { return runtime::Value(); });
        static_cast<backend::HeadlessBackend*>(backend)->setPageBridge(pageBridge);
        HalcyardGameFrameworkAddons::instance().ratebox().addEventListener(
            HalcyardGameFrameworkAddonsEvents::RATEBOX_RATED, [this](runtime::Event&) { ++ratePrompts; });
        goTo(battle);
        return true;
    }
    // GV as the battle leaves it when it ends.
    void endBattle(const Battle& b) {
        GV::activeSlot = "AssetSlot1";
        GV::playerClassID = b.side;
        GV::clearProfile();
        GV::totalLevel = b.reached;
        GV::currentLevel = b.level;
        GV::enemyClassID = b.enemy;
        GV::coins = b.coins;
        // Levels count from 1 and the lists from 0, so level 3 is entry 2 here and in the checks
        // below.
        GV::arrScore[b.level - 1] = b.best;
        GV::arrWalkthrough[b.level - 1] = b.count;
        // With a second score in the list the sum differs from the level's own best, so sending
        // just that best would not satisfy the leaderboard check. A higher score already there is
        // kept.
        GV::arrScore[0] = std::max(GV::arrScore[0], 100.0);  // another won level, for the total
        GV::timeLevel = b.seconds;
        // Points left from an earlier battle would add to this one's score, so the counter is
        // emptied before the blocks go in.
        MoneyManagement::instance().reset();
        MoneyManagement::instance().addScoreBlock("block_attack", b.blocks);
        // Stores the state from before the popup. The tests then tell old from new in the store: a
        // finish count still at its old value there means that nothing has been saved since.
        SaveGame::instance().saveProfile();
        portal->scores.clear();
        portal->medals.clear();
        ratePrompts = 0;
        // The baselines are taken last, after the save above, so the setup's own write and log
        // lines are not counted as the popup's.
        midRollsBefore = midRollsSoFar();
        env->clearLog();
        writes = store().writes();
    }
    // Mid-roll advertisements asked of the page since the battle ended.
    int midRolls() const { return midRollsSoFar() - midRollsBefore; }
    // The bridge's call list is not emptied between battles, so this counts from the bridge's
    // creation and midRolls() subtracts what endBattle() noted.
    int midRollsSoFar() const {
        int n = 0;
        for (auto& call : pageBridge->calls()) n += call.target == "showMidRoll";
        return n;
    }
    // Reads the achievements back from the log, in the order they were sent. The name is whatever
    // follows the mark on its line. Since endBattle() clears the log, the list covers one battle.
    std::vector<std::string> achievements() const {
        std::vector<std::string> sent;
        const std::string mark = "GAME_ENGINE.sendAchiev(id) ";
        for (auto& line : env->lines())
            if (auto at = line.find(mark); at != std::string::npos) sent.push_back(line.substr(at + mark.size()));
        return sent;
    }
    // A control that is absent and one that is not a text field both give "(none)", which a failed
    // comparison shows plainly and which cannot be mistaken for an empty text.
    std::string popupText(const std::string& name) {
        auto t = std::dynamic_pointer_cast<CustomTextfield>(POPUP::instance().control(name));
        return t ? t->text() : "(none)";
    }

    std::shared_ptr<ScoringPortal> portal;
    std::shared_ptr<backend::ScriptedPageBridge> pageBridge;
    int ratePrompts = 0;
    int midRollsBefore = 0;
    // The store's write count when the battle ended, a baseline and not a running number. Tests
    // compare against writes or writes + 1.
    int writes = 0;
};

TEST_F(BattlePopupsTest, VictoryBookkeeping) {
    ASSERT_TRUE(beginBattle(Build::Browser));
    struct Case {
        const char* name;
        Battle battle;
        double best, coins;  // expected after
        int reached;
        std::vector<std::string> achievements;
        bool rate;
    };
    // Level score: (500 + 50 × best, when never finished, else 500) − seconds + points.
    // Coins: best × (1 − 0.15 × finish count before, at most 5 counted), counted up.
    const Case cases[] = {
        {"first win of the reached level", {3, 3, "Human", "Ork"}, 420, 1420, 4, {"Orc on the Way"}, false},
        {"a replay below the best", {2, 5, "Human", "Ork", 100, 20, 600, 2}, 600, 1420, 5, {"Orc on the Way"}, false},
        {"a replay above the best", {2, 5, "Ork", "Human", 100, 20, 300, 1}, 420, 1357, 5, {"Human on the Way"}, false},
        {"finish count capped at five", {4, 9, "Elf", "Elf", 80.5, 0, 1000, 7}, 1000, 1250, 9, {"Elf on the Way"}, false},
        {"level 11", {11, 11, "Human", "Evil"}, 420, 1420, 12, {"Half-a-Way"}, false},
        {"level 22 as a Human", {22, 22, "Human", "Evil"}, 420, 1420, 23, {"King of Humans"}, true},
        {"level 22 as an Ork", {22, 22, "Ork", "Elf"}, 420, 1420, 23, {"King of Orcs", "Elf on the Way"}, true},
        {"level 22 as an Elf", {22, 22, "Elf", "Ork"}, 420, 1420, 23, {"King of Elves", "Orc on the Way"}, true},
        {"any level while the last is reached", {5, 22, "Elf", "Human", 100, 20, 900, 1}, 900, 1765, 22,
         {"Human on the Way"}, true},
        {"a replay once everything is won", {22, 23, "Elf", "Evil", 100, 20, 900, 1}, 900, 1765, 23, {"King of Elves"},
         false},
        {"one level short of the last", {21, 21, "Elf", "Evil"}, 420, 1420, 22, {}, false},
    };
    // The cases share one session. endBattle() sets up the profile anew for each, and the popup
    // has to be removed at the end of the round, since a victory asked for while one is up is not
    // counted.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        endBattle(c.battle);
        const int L = c.battle.level;
        // No frames are run after this call, so everything checked below has to happen within
        // showVictory() itself.
        POPUP::instance().showVictory();
        EXPECT_EQ(midRolls(), 1);
        // The higher of the old best and the new score stays: a score of 420 leaves a best of 600
        // alone but replaces one of 300.
        EXPECT_EQ(GV::arrScore[L - 1], c.best);
        // The payment uses the best after the update. A score of 420 over a best of 300, with one
        // finish before, pays 420 × 0.85 = 357, so 1000 becomes 1357. With seven finishes five
        // count, and a best of 1000 pays 1000 × 0.25 = 250.
        EXPECT_EQ(GV::coins, c.coins);
        EXPECT_EQ(popupText("PopupVictory_tf_money"), framework::plainNumber(c.coins - c.battle.coins));
        EXPECT_EQ(popupText("PopupVictory_tf_header"), "VICTORY");
        // The limit of five applies to the payment and not to the count itself, which goes from 7
        // to 8 in the capped case.
        EXPECT_EQ(GV::arrWalkthrough[L - 1], c.battle.count + 1);
        // Progress moves on when the level won is the one reached: 3 of 3 gives 4, while 2 of 5
        // stays at 5. Winning level 22 gives 23, one past the last level.
        EXPECT_EQ(GV::totalLevel, c.reached);
        EXPECT_EQ(achievements(), c.achievements);
        EXPECT_EQ(portal->medals, c.achievements);
        // The side's table gets the sum of the best scores.
        double total = 0;
        for (double s : GV::arrScore) total += s;
        ASSERT_EQ(portal->scores.size(), 1u);
        EXPECT_NE(portal->scores[0].find(framework::plainNumber(total)), std::string::npos) << portal->scores[0];
        // All of it is saved, once, before the panel drops.
        EXPECT_EQ(store().writes(), writes + 1);
        EXPECT_EQ(storedNumber("AssetSlot1", "coins"), c.coins);
        EXPECT_EQ(storedNumber("AssetSlot1", "total_level"), c.reached);
        EXPECT_EQ(storedSlot("AssetSlot1")->find("dicScore")->list()->at(L - 1).number(), c.best);
        EXPECT_EQ(storedSlot("AssetSlot1")->find("dicWalkthrough")->list()->at(L - 1).number(), c.battle.count + 1);
        // A y of minus its own height puts the panel wholly above the top edge, so the save
        // checked above came before any movement.
        EXPECT_EQ(POPUP::instance().panel()->y(), -POPUP::instance().panel()->getBounds(POPUP::instance().panel().get()).height);
        // The prompt depends on the level reached before the popup. It comes at 22, even for a
        // replay of level 5, but not at 23, nor when winning level 21 raises the value to 22.
        EXPECT_EQ(ratePrompts, c.rate ? 1 : 0);
        POPUP::instance().remove();
    }
    // Scores and medals go into ScoringPortal's own lists, so this checks that no victory made any
    // other recorded call to the portal.
    EXPECT_TRUE(portal->calls.empty());
}

// While a popup is up, further requests change nothing, whether for a victory or for a fail. Coins
// stay at 1000 + 420 and there is one save.
TEST_F(BattlePopupsTest, AVictoryAskedForAgainIsNotCountedTwice) {
    ASSERT_TRUE(beginBattle(Build::Installed));
    endBattle({3, 3, "Human", "Ork"});
    POPUP::instance().showVictory();
    POPUP::instance().showVictory();
    POPUP::instance().showFail();
    EXPECT_EQ(GV::coins, 1420);
    EXPECT_EQ(GV::arrWalkthrough[2], 1);
    EXPECT_EQ(GV::totalLevel, 4);
    EXPECT_EQ(store().writes(), writes + 1);
    EXPECT_EQ(achievements().size(), 1u);
    // The next battle counts again once the popup has gone.
    POPUP::instance().remove();
    // Takes new baselines, so the writes + 1 below again means one save, this time for the second
    // battle.
    endBattle({4, 4, "Human", "Ork"});
    POPUP::instance().showVictory();
    EXPECT_EQ(GV::totalLevel, 5);
    EXPECT_EQ(store().writes(), writes + 1);
}

TEST_F(BattlePopupsTest, TheFailPopupWritesNothingAndItsCountGoesWithTheNextSave) {
    ASSERT_TRUE(beginBattle(Build::Browser));
    endBattle({5, 6, "Ork", "Human", 100, 20, 700, 2});
    POPUP::instance().showFail();
    EXPECT_EQ(midRolls(), 1);
    EXPECT_EQ(popupText("PopupFail_tf_header"), "FAIL");
    // The defeat is counted in GV at once, 2 to 3, while the stored profile still says 2 until
    // something else saves.
    EXPECT_EQ(GV::arrWalkthrough[4], 3);
    EXPECT_EQ(GV::arrScore[4], 700);
    EXPECT_EQ(GV::coins, 1000);
    EXPECT_EQ(GV::totalLevel, 6);
    EXPECT_TRUE(achievements().empty());
    EXPECT_TRUE(portal->scores.empty());
    EXPECT_EQ(ratePrompts, 0);
    // Gives a write put off to a later frame the chance to show up.
    frames(70);
    EXPECT_EQ(store().writes(), writes);
    EXPECT_EQ(storedSlot("AssetSlot1")->find("dicWalkthrough")->list()->at(4).number(), 2);

    // Through the main menu and the slots: reading the slots back does not drop the count.
    pressPopup("fail_btn_map");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());
    EXPECT_EQ(store().writes(), writes);
    press("AssetButtonNewgameBig");
    EXPECT_EQ(store().writes(), writes + 1);
    EXPECT_EQ(storedSlot("AssetSlot1")->find("dicWalkthrough")->list()->at(4).number(), 3);
    // Opening the slot loads it from the store, so the 3 survives because it was written before
    // the slots were read.
    press("AssetSlot1");
    EXPECT_EQ(GV::arrWalkthrough[4], 3);
    // Saved once: the next visit of the slots writes nothing more.
    goTo(manager->getScreenSlot());
    EXPECT_EQ(store().writes(), writes + 1);
}

TEST_F(BattlePopupsTest, ADefeatsCountReachesTheStoreWithTheNextLevelChoice) {
    ASSERT_TRUE(beginBattle(Build::Installed));
    endBattle({2, 3, "Human", "Elf", 100, 20, 0, 0});
    POPUP::instance().showFail();
    frames(62);
    pressPopup("fail_btn_continue");
    frames(kSwitchFrames);
    ASSERT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_EQ(store().writes(), writes);
    // The centre of the level button, in the coordinates tap() takes.
    auto next = map()->levelClip(3)->getBounds(nullptr);
    tap(next.x + next.width / 2, next.y + next.height / 2);
    EXPECT_EQ(store().writes(), writes + 1);
    // Entry 1 is level 2, the one that was lost, although the tap that caused the save chose level
    // 3.
    EXPECT_EQ(storedSlot("AssetSlot1")->find("dicWalkthrough")->list()->at(1).number(), 1);
}

TEST_F(BattlePopupsTest, WaysOnByBuildAndLevel) {
    struct Case {
        Build build;
        bool victory;
        int level;
        const char* button;
        const char* to;  // "map", "menu", "final", "battle"
    };
    const Case cases[] = {
        {Build::Installed, true, 5, "victory_btn_continue", "map"},
        {Build::Installed, true, 22, "victory_btn_continue", "final"},
        {Build::Installed, true, 22, "victory_btn_map", "map"},
        {Build::Installed, true, 5, "victory_btn_replay", "battle"},
        {Build::Installed, false, 22, "fail_btn_continue", "map"},
        {Build::Installed, false, 5, "fail_btn_map", "menu"},
        {Build::Installed, false, 22, "fail_btn_replay", "battle"},
        {Build::Browser, true, 22, "victory_btn_continue", "final"},
        {Build::Browser, true, 7, "victory_btn_map", "map"},
        {Build::Browser, false, 22, "fail_btn_continue", "map"},
        {Build::Partner, false, 3, "fail_btn_map", "menu"},
        {Build::Partner, true, 3, "victory_btn_replay", "battle"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on level " + std::to_string(c.level) + " build " +
                     std::to_string(static_cast<int>(c.build)));
        ASSERT_TRUE(beginBattle(c.build));
        endBattle({c.level, c.level, "Human", "Ork"});
        // Forgets the calls made on entering the battle, so that the list compared below starts
        // with what the popup's button causes.
        battle->calls.clear();
        if (c.victory) POPUP::instance().showVictory();
        else POPUP::instance().showFail();
        const std::string prefix = c.victory ? "victory" : "fail";
        const std::string apple = c.victory ? "VApple" : "FApple", google = c.victory ? "VGooglePlay" : "FGooglePlay";
        // The partner build counts as a browser build here: it too has the store buttons and the
        // native click listener.
        const bool browser = c.build != Build::Installed;
        EXPECT_EQ(static_cast<bool>(POPUP::instance().control(apple)), browser);
        EXPECT_EQ(static_cast<bool>(POPUP::instance().control(google)), browser);
        EXPECT_TRUE(POPUP::instance().control(prefix + "_btn_more_games"));
        EXPECT_EQ(app->hasEventListener(runtime::Application::Click), browser);

        frames(30);  // the controls work while the panel drops
        pressPopup(c.button);
        EXPECT_FALSE(POPUP::instance().isShown());
        // The click listener goes with the popup. Left behind, it would still answer clicks where
        // the store buttons had been.
        EXPECT_FALSE(app->hasEventListener(runtime::Application::Click));
        frames(kSwitchFrames);
        // Any name other than the first three means the battle screen. Level 22 leads to the final
        // screen through the victory's continue button, while the same button after a defeat leads
        // to the map.
        const std::shared_ptr<IScreens> expected = std::string(c.to) == "map"     ? manager->getScreenMap()
                                                   : std::string(c.to) == "menu"  ? manager->getScreenMainMenu()
                                                   : std::string(c.to) == "final" ? manager->getScreenVictory()
                                                                                  : manager->getScreenGame();
        EXPECT_EQ(manager->getScreen(), expected);
        // The battle is reset first, with the popup already down, then left (or built again).
        std::vector<std::string> calls = {"resetParams", "remove"};
        // A replay goes from the battle screen to itself, so it is removed and then set up again.
        if (std::string(c.to) == "battle") calls.push_back("initScreen");
        EXPECT_EQ(battle->calls, calls);
        EXPECT_EQ(GV::currentLevel, c.level);
    }
}

TEST_F(BattlePopupsTest, InstalledMoreGamesAnswersItsTouch) {
    ASSERT_TRUE(beginBattle(Build::Installed));
    endBattle({3, 3, "Human", "Ork"});
    POPUP::instance().showVictory();
    frames(62);
    // The installed build has no native click listener, so the button has to work from the touch
    // alone. The popup stays up behind the opened page.
    pressPopup("victory_btn_more_games");
    EXPECT_TRUE(logged("GAME_ENGINE.gotoMoreGame(e)"));
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos")}));
    EXPECT_TRUE(POPUP::instance().isShown());
}

TEST_F(BattlePopupsTest, BrowserStoreButtonsOpenOnlyFromNativeClicksAndMoreGamesNotForThePartner) {
    for (Build build : {Build::Browser, Build::Partner}) {
        SCOPED_TRACE(static_cast<int>(build));
        ASSERT_TRUE(beginBattle(build));
        Preloader::_PellucorApi.reset();  // no portal: the pages open directly
        endBattle({3, 3, "Human", "Ork"});
        POPUP::instance().showFail();
        frames(62);
        // The centres are worked out while the popup is up, because the last tap needs them after
        // remove(), when the controls can no longer be asked.
        auto at = [](const std::string& name) {
            auto r = POPUP::instance().control(name)->getBounds(nullptr);
            return std::pair{r.x + r.width / 2, r.y + r.height / 2};
        };
        auto [ax, ay] = at("FApple");
        auto [gx, gy] = at("FGooglePlay");
        auto [mx, my] = at("fail_btn_more_games");
        tap(ax, ay);
        tap(gx, gy);
        tap(mx, my);
        // The pages are listed in the order of the taps. The tap on more games adds a third page
        // in the browser build and nothing in the partner's.
        std::vector<std::string> expected = {page("editionIos"), page("editionAndroid")};
        if (build == Build::Browser) expected.push_back(page("portalHome"));
        EXPECT_EQ(host->opened, expected);
        // A click beside the buttons opens nothing, and once the popup is gone neither does
        // one where they stood.
        tap(5, 5);
        POPUP::instance().remove();
        tap(ax, ay);
        EXPECT_EQ(host->opened, expected);
    }
}

}  // namespace
