// The battle screen over whole battles: the start values per side and level, the elements at
// their places, the start and its level-1 help, the end with its popup, and the teardown with
// the battle as one scope.
#include "battle/BattleFixture.h"

#include "game/BattleJournal.h"
#include "game/fabrics/ClasterFabric.h"
#include "managers/ManagerMagicEffects.h"
#include "runtime/NumberText.h"
#include "screens/elements/CustomSprite.h"
#include "vo/ElementVO.h"

namespace battle_test {
namespace {

class BattleScreenTest : public BattleFixture {};

// Worked out by hand from players.xml, levels.xml, params.xml and magic.xml: a side's value is
// maximum × factor, the computer's factor its side's factor × the level's koefWeak, and a
// slot's maximum the "manna" of its spell at its level.
TEST_F(BattleScreenTest, StartValuesPerSideAndLevel) {
    struct Side {
        double life, defence, attack;
        int defaultLife;
        double mana[3];
        int icons[3], levels[3];
        int fire, water, earth;
    };
    struct Case {
        const char* side;
        int level;
        const char* enemy;
        int avatars[2];
        Side left, right;
        const char* texts[6];  // life, defence, attack: left then right
    };
    const Case cases[] = {
        // Ork 0.55/0.5/0.45 × 0.6; its slots fire:random 0, water:boom 0, earth:replace 1.
        {"Human", 1, "Ork", {0, 4},
         {500, 25, 50, 500, {12, 12, 16}, {0, 4, 8}, {0, 0, 0}, 1, 1, 1},
         {330, 15, 27, 330, {12, 12, 19}, {0, 4, 8}, {0, 0, 1}, 1, 1, 1},
         {"500", "25", "50", "330", "15", "27"}},
        // Ork player 0.55/0.5/0.45 (earth:random, fire:boom, water:replace); Elf 0.5/0.45/0.55 × 0.7
        // with fire:boom 1, water:random 0, earth:replace 0.
        {"Ork", 2, "Elf", {1, 5},
         {550, 25, 45, 550, {12, 12, 15}, {6, 1, 5}, {0, 0, 0}, 1, 1, 1},
         {350, 15.75, 38.5, 350, {15, 12, 16}, {1, 3, 8}, {1, 0, 0}, 1, 1, 1},
         {"550", "25", "45", "350", "16", "39"}},
        // Elf player (water:random, earth:boom, fire:replace); Evil 0.55/0.5/0.55 × 0.97: a life of
        // 533.5 whose default is cut to 533; fire:boom 2, water:random 1, earth:replace 1.
        {"Elf", 11, "Evil", {2, 6},
         {500, 22.5, 55, 500, {12, 12, 14}, {3, 7, 2}, {0, 0, 0}, 1, 1, 1},
         {533.5, 24.25, 100 * (0.55 * 0.97), 533, {18, 15, 19}, {1, 3, 8}, {2, 1, 1}, 1, 1, 1},
         {"500", "23", "55", "534", "24", "53"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " on level " + std::to_string(c.level));
        enterBattle(c.side, c.level);
        EXPECT_EQ(GV::enemyClassID.value_or(""), c.enemy);
        EXPECT_EQ(clip("AvatarLeft")->currentFrame(), c.avatars[0]);
        EXPECT_EQ(clip("AvatarRight")->currentFrame(), c.avatars[1]);
        for (int s = 1; s <= 2; ++s) {
            const Side& want = s == 1 ? c.left : c.right;
            const bool left = s == 1;
            EXPECT_DOUBLE_EQ(left ? GV::valueLifeLeft : GV::valueLifeRight, want.life) << s;
            EXPECT_DOUBLE_EQ(left ? GV::valueDefenseLeft : GV::valueDefenseRight, want.defence) << s;
            EXPECT_DOUBLE_EQ(left ? GV::valueAttackLeft : GV::valueAttackRight, want.attack) << s;
            EXPECT_EQ(left ? GV::valueDefaultLifeLeft : GV::valueDefaultLifeRight, want.defaultLife) << s;
            EXPECT_DOUBLE_EQ(left ? GV::valueDefaultAttackLeft : GV::valueDefaultAttackRight, want.attack) << s;
            EXPECT_EQ(screen->slotsOf(s, "fire"), want.fire) << s;
            EXPECT_EQ(screen->slotsOf(s, "water"), want.water) << s;
            EXPECT_EQ(screen->slotsOf(s, "earth"), want.earth) << s;
            const std::string suffix = left ? "_left" : "_right";
            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                EXPECT_DOUBLE_EQ(screen->slot(s, i).maxMana, want.mana[i]) << s << " slot " << n;
                EXPECT_EQ(clip("SpellIcon" + n + suffix)->currentFrame(), want.icons[i]) << s << " slot " << n;
                EXPECT_EQ(clip("IndLevel" + n + suffix)->currentFrame(), want.levels[i]) << s << " slot " << n;
                EXPECT_EQ(text("ScreenGame_tfMana" + n + suffix), "0 / " + runtime::numberText(want.mana[i]));
                EXPECT_FLOAT_EQ(clip("Mana" + n + suffix)->scaleX(), 0);
            }
            // The lines stand at value / maximum; the right ones are mirrored.
            const float sign = left ? 1.f : -1.f;
            const std::string side = left ? "Left" : "Right";
            EXPECT_FLOAT_EQ(clip("AssetLifeLine" + side)->scaleX(), sign * static_cast<float>(want.life / 1000));
            EXPECT_FLOAT_EQ(clip("AssetDefenseLine" + side)->scaleX(), sign * static_cast<float>(want.defence / 50));
            EXPECT_FLOAT_EQ(clip("AssetAttackLine" + side)->scaleX(), sign * static_cast<float>(want.attack / 100));
        }
        const char* keys[6] = {"ScreenGame_tfLiveLeft",  "ScreenGame_tfDefenseLeft",  "ScreenGame_tfAttackLeft",
                               "ScreenGame_tfLiveRight", "ScreenGame_tfDefenseRight", "ScreenGame_tfAttackRight"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(text(keys[i]), c.texts[i]) << keys[i];
        EXPECT_EQ(POPUP::instance().isShown(), c.level == 1);
        EXPECT_DOUBLE_EQ(GV::koefWeak, c.level == 1 ? 0.6 : c.level == 2 ? 0.7 : 0.97);
        EXPECT_DOUBLE_EQ(GV::dicBlockValue["block_defense"], 1.5);
        EXPECT_DOUBLE_EQ(GV::dicBlockValue["block_uni"], 2);
        EXPECT_DOUBLE_EQ(GV::dicBlockValue["evil"], 0);
        EXPECT_DOUBLE_EQ(GV::dicBlockValue["block_freez"], 0);
        // Leaving resets the counts, so the next battle counts its slots afresh.
        screen->resetParams();
        EXPECT_EQ(screen->slotsOf(1, "fire"), 0);
        EXPECT_TRUE(GV::magicStackLeft.empty());
    }
}

TEST_F(BattleScreenTest, ElementsStandWhereTheLayoutPutsThem) {
    enterBattle("Human", 3);
    auto place = [](const std::string& key) {
        auto vo = GV::getParamByElementName(key);
        return vo ? gyrfal::Point{static_cast<float>(std::round(vo->x())), static_cast<float>(std::round(vo->y()))}
                  : gyrfal::Point{-1, -1};
    };
    // Unmirrored elements at their records.
    for (const char* key : {"AvatarLeft", "GameInterfaceLeft", "AssetTurnLeft", "AssetLifeLineLeft", "SpellIcon1_left",
                            "SpellIcon3_right", "Mana2_right", "IndLevel2_left", "GamePanelDown", "GameButtonExit",
                            "GameButtonSound", "GameButtonMusic", "gameButtonHelp"}) {
        auto e = find(key);
        ASSERT_TRUE(e) << key;
        EXPECT_EQ(e->x(), place(key).x) << key;
        EXPECT_EQ(e->y(), place(key).y) << key;
    }
    // The right avatar and life line are mirrored and cover the area of their records.
    for (const char* key : {"AvatarRight", "AssetLifeLineRight"}) {
        auto e = clip(key);
        e->setScaleX(-1);  // the life line's length aside
        auto r = e->getBounds(nullptr);
        EXPECT_NEAR(r.x, place(key).x, 0.01) << key;
        EXPECT_LT(e->scaleX(), 0) << key;
    }
    auto life = clip("AssetLifeLineRight");
    EXPECT_FLOAT_EQ(clip("AssetDefenseLineRight")->x(), life->x());
    EXPECT_FLOAT_EQ(clip("AssetAttackLineRight")->x(), life->x());
    EXPECT_FLOAT_EQ(clip("AssetTurnRight")->scaleX(), -1);
    EXPECT_EQ(clip("AssetTurnLeft")->currentFrame(), 1);
    EXPECT_EQ(clip("AssetTurnRight")->currentFrame(), 0);
    // The board field and its frame.
    auto field = screen->getField();
    EXPECT_FLOAT_EQ(field->x(), 299);
    EXPECT_FLOAT_EQ(field->y(), 328);
    EXPECT_EQ(find("AssetFieldPuzzle")->x(), place("FieldPuzzle").x);
    // The six default markers at the ends of the value lines as they start.
    int markers = 0;
    for (auto& child : manager->container()->children()) markers += child->name() == "AssetLimiter";
    EXPECT_EQ(markers, 6);
    auto lifeLeft = clip("AssetLifeLineLeft");
    bool found = false;
    for (auto& child : manager->container()->children())
        if (child->name() == "AssetLimiter" && std::abs(child->y() - lifeLeft->y()) < 0.01 &&
            std::abs(child->x() - (lifeLeft->x() + lifeLeft->width())) < 0.01)
            found = true;
    EXPECT_TRUE(found) << "no marker at the end of the left life line";
    // Icon centres, where mana flights land.
    auto icon = clip("SpellIcon2_left");
    EXPECT_FLOAT_EQ(screen->_centerPointManaIconLeft2.x, icon->x() + icon->width() / 2);
    EXPECT_FLOAT_EQ(screen->_centerPointManaIconLeft2.y, icon->y() + icon->height() / 2);
    // The battle's objects are in GV, and two armies of five stand.
    EXPECT_EQ(GV::clasterFabric, screen->clasterFabric());
    EXPECT_EQ(GV::clasterFabric->arrClastersLeft().size(), 5u);
    EXPECT_EQ(GV::clasterFabric->arrClastersRight().size(), 5u);
    EXPECT_TRUE(GV::magicContainer);
    EXPECT_EQ(GV::magicContainer->parent(), manager->container().get());
}

TEST_F(BattleScreenTest, TheFirstLevelsHelpNeverStartsTheBattleASecondTime) {
    enterBattle("Human", 1);
    ASSERT_TRUE(POPUP::instance().isShown());
    EXPECT_TRUE(screen->gameStarted());
    // The start under the help gave the human the turn once: one turn sound, one glint.
    const int turnSounds = sounds("change_turn");
    const int turns = screen->journal().turns();
    EXPECT_EQ(turns, 1);
    runSeconds(1.2);  // the panel has dropped in
    auto close = POPUP::instance().control("help_close");
    ASSERT_TRUE(close);
    auto r = close->getBounds(nullptr);
    tap(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_FALSE(POPUP::instance().isShown());
    runSeconds(0.5);
    EXPECT_EQ(sounds("change_turn"), turnSounds);
    EXPECT_EQ(screen->journal().turns(), turns);
    EXPECT_TRUE(GV::isTurnPlayer);
    // The help button opens the help with no close action: closing it changes nothing either.
    auto helpButton = find("gameButtonHelp")->getBounds(nullptr);
    tap(helpButton.x + helpButton.width / 2, helpButton.y + helpButton.height / 2);
    ASSERT_TRUE(POPUP::instance().isShown());
    runSeconds(1.2);
    close = POPUP::instance().control("help_close");
    r = close->getBounds(nullptr);
    tap(r.x + r.width / 2, r.y + r.height / 2);
    runSeconds(0.5);
    EXPECT_EQ(sounds("change_turn"), turnSounds);
}

TEST_F(BattleScreenTest, ASpellIconOpensItsHelpOnBothSides) {
    enterBattle("Human", 2);
    for (const char* key : {"SpellIcon1_left", "SpellIcon3_right"}) {
        auto icon = clip(key);
        auto r = icon->getBounds(nullptr);
        tap(r.x + r.width / 2, r.y + r.height / 2);
        ASSERT_TRUE(POPUP::instance().isShown()) << key;
        auto pages = std::dynamic_pointer_cast<CustomClip>(POPUP::instance().control("help_spell_images"));
        ASSERT_TRUE(pages) << key;
        EXPECT_EQ(pages->currentFrame(), icon->currentFrame()) << key;
        POPUP::instance().remove();
    }
}

// The end by gameOver: a victory only when the right life alone is out; both out is a defeat;
// a second gameOver in the same battle opens nothing.
TEST_F(BattleScreenTest, TheEndOpensOnePopupAndABattleWithBothLivesOutIsLost) {
    struct Case {
        double left, right;
        const char* control;
    };
    const Case cases[] = {{300, 0, "victory_btn_replay"}, {0, 120, "fail_btn_replay"}, {0, 0, "fail_btn_replay"},
                          {-5, -1, "fail_btn_replay"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " against " + std::to_string(c.right));
        enterBattle("Human", 2);
        GV::valueLifeLeft = c.left;
        GV::valueLifeRight = c.right;
        board().setPlayerTurn(false);  // the hand-over tests the lives
        EXPECT_TRUE(GV::isGameOver);
        ASSERT_TRUE(POPUP::instance().isShown());
        EXPECT_TRUE(POPUP::instance().control(c.control));
        auto shown = POPUP::instance().panel();
        GV::game_signals->gameOver.dispatch();
        EXPECT_EQ(POPUP::instance().panel(), shown);
        POPUP::instance().remove();
        screen->resetParams();
    }
}

// The battle time counts from 0 in every battle, and the exit leaves with no popup, the clock
// stopped and the map shown; remove runs twice and the second changes nothing.
TEST_F(BattleScreenTest, TheExitLeavesForTheMapAndTheTeardownIsSafeTwice) {
    enterBattle("Human", 2);
    const double t0 = GV::timeLevel;
    runSeconds(2);
    EXPECT_NEAR(GV::timeLevel - t0, 2, 0.02);
    const void* tag = screen->battleOwner();
    auto exitButton = find("GameButtonExit")->getBounds(nullptr);
    tap(exitButton.x + exitButton.width / 2, exitButton.y + exitButton.height / 2);
    EXPECT_TRUE(GV::isGameOver);
    EXPECT_FALSE(GV::global_timer->played());
    EXPECT_FALSE(screen->battleOwner());
    EXPECT_EQ(manager->juggler()->numObjectsOf(tag), 0u);
    EXPECT_FALSE(GV::clasterFabric);
    EXPECT_FALSE(GV::magicContainer);
    EXPECT_FALSE(screen->managerPuzzle());
    EXPECT_EQ(GV::timeLevel, 0);
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_FALSE(POPUP::instance().isShown());
    EXPECT_EQ(gameOvers, 0);
    // A third teardown, and the values as the reset left them.
    const double right = GV::valueLifeRight;
    screen->remove();
    EXPECT_EQ(GV::valueLifeRight, right);
    EXPECT_EQ(GV::game_signals->mana.numListenersOf(screen.get()), 0u);
    EXPECT_EQ(GV::game_signals->timer.numListenersOf(screen.get()), 0u);
    // The next battle's clock starts at 0 again: it has counted the gate's fade-out since.
    enterBattle("Human", 2);
    EXPECT_TRUE(GV::global_timer->played());
    EXPECT_NEAR(GV::timeLevel, GV::GATE_CLOSE_TIME, 0.1);
}

// Leaving while blocks fall, while a medal shows and while the computer thinks: nothing of the
// battle acts afterwards, and the next battle starts clean.
TEST_F(BattleScreenTest, LeavingDuringAFallAMedalAndTheComputersPauseLeavesNothingBehind) {
    enum class During { Fall, Medal, ComputerPause };
    for (During during : {During::Fall, During::Medal, During::ComputerPause}) {
        SCOPED_TRACE(static_cast<int>(during));
        enterBattle("Human", 2);
        setBoard(kQuiet);
        if (during == During::Fall) {
            tapAt(cellPoint(0, 1));
            tapAt(cellPoint(0, 2));
            runSeconds(0.4);  // swapped, the row of water dying
            ASSERT_GT(board().numDeadBox() + board().numTweens(), 0);
        } else if (during == During::Medal) {
            screen->checkMedal(1, "block_water", cellPoint(2, 2));
            runSeconds(0.4);
            ASSERT_EQ(GV::medalShowing, 1);
        } else {
            board().setPlayerTurn(false);
            runSeconds(0.2);
            ASSERT_FALSE(GV::isTurnPlayer);
        }
        const auto before = rows();
        const void* tag = screen->battleOwner();
        mana.clear();
        auto exitButton = find("GameButtonExit")->getBounds(nullptr);
        tap(exitButton.x + exitButton.width / 2, exitButton.y + exitButton.height / 2);
        EXPECT_EQ(manager->juggler()->numObjectsOf(tag), 0u);
        runSeconds(3);
        EXPECT_TRUE(mana.empty()) << "a mana signal after the exit";
        if (during != During::Fall) {
            EXPECT_EQ(rows(), before) << "the board changed after the exit";
        }
        EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
        EXPECT_FALSE(POPUP::instance().isShown());
        // The next battle: no medal on show, and nothing of the old one reaches it.
        enterBattle("Human", 2);
        EXPECT_EQ(GV::medalShowing, 0);
        mana.clear();
        runSeconds(2);
        EXPECT_EQ(GV::medalShowing, 0);
        EXPECT_TRUE(mana.empty());
        EXPECT_EQ(GV::game_signals->antiFreez.numListeners(), 1u);
        screen->resetParams();
        frames(2);
    }
}

// The battle journal that the log and the autoplay read: turns, medals and achievements of the
// battle, started afresh with the next one.
TEST_F(BattleScreenTest, TheJournalKeepsOneBattle) {
    enterBattle("Human", 2);
    EXPECT_EQ(screen->journal().turns(), 1);
    screen->checkMedal(1, "block_attack", cellPoint(1, 1));
    screen->checkMedal(2, "vampire", cellPoint(1, 1));
    screen->checkMedal(2, "evil", cellPoint(1, 1));
    GAME_ENGINE::instance().sendAchiev("5 Blocks");
    EXPECT_EQ(screen->journal().medals(1).at("attack"), 1);
    EXPECT_EQ(screen->journal().medals(2).at("vampire"), 1);
    EXPECT_EQ(screen->journal().medals(2).size(), 1u);
    EXPECT_EQ(screen->journal().achievements(), (std::vector<std::string>{"5 Blocks"}));
    runSeconds(2);
    board().setPlayerTurn(false);
    EXPECT_EQ(screen->journal().turns(), 2);
    screen->resetParams();
    enterBattle("Human", 2);
    EXPECT_EQ(screen->journal().turns(), 1);
    EXPECT_TRUE(screen->journal().medals(1).empty());
    EXPECT_TRUE(screen->journal().achievements().empty());
}

}  // namespace
}  // namespace battle_test
