// The battle screen's bookkeeping through the `mana` signal: values with their caps, mana
// shared among a magic's slots, payments with and without a slot, the spell stacks with their
// once-only rule, and the medals on the battle clock.
#include "battle/BattleFixture.h"

#include "screens/elements/CustomSprite.h"
#include "singletons/MoneyManagement.h"
#include "vo/SpellVO.h"

namespace battle_test {
namespace {

class BattleValuesTest : public BattleFixture {
public:
    void send(int side, const std::string& id, double value, int count, std::optional<int> slot = std::nullopt) {
        GV::game_signals->mana.dispatch(side, id, value, count, gyrfal::Point{400, 500}, slot);
    }
    static void setMana(int side, int i, double v) {
        static void (*const set[2][3])(double) = {
            {&GV::setValueMana1_Left, &GV::setValueMana2_Left, &GV::setValueMana3_Left},
            {&GV::setValueMana1_Right, &GV::setValueMana2_Right, &GV::setValueMana3_Right}};
        set[side - 1][i](v);
    }
    std::string manaText(int side, int i) const {
        return text("ScreenGame_tfMana" + std::to_string(i + 1) + (side == 1 ? "_left" : "_right"));
    }
    static std::shared_ptr<SpellVO> spell(const std::string& magic, const std::string& name) {
        return GV::gamesettings->getSpellVO(magic, name);
    }
};

TEST_F(BattleValuesTest, ManaIsSharedAmongTheMagicsSlotsPaidAndCapped) {
    struct Case {
        const char* name;
        std::vector<std::string> spells;  // the human's three slots
        double before[3];
        int side;
        const char* id;
        double value;
        int count;
        std::optional<int> slot;
        double after[3];
        const char* texts[3];
    };
    const std::vector<std::string> fire2 = {"fire:random", "fire:boom", "earth:replace"};
    const std::vector<std::string> fire3 = {"fire:random", "fire:boom", "fire:replace"};
    const double third = 1.0 / 3;
    const Case cases[] = {
        {"two fire slots and a line of three", fire2, {0, 0, 0}, 1, "block_fire", 1, 3, {}, {1.5, 1.5, 0},
         {"1.5 / 12", "1.5 / 12", "0 / 16"}},
        {"three fire slots and three blocks", fire3, {0, 0, 0}, 1, "block_fire", 1, 3, {}, {1, 1, 1},
         {"1 / 12", "1 / 12", "1 / 14"}},
        {"three fire slots and a medal of 1", fire3, {0, 0, 0}, 1, "block_fire", 1, 1, {}, {third, third, third},
         {"0.3333333333333333 / 12", "0.3333333333333333 / 12", "0.3333333333333333 / 14"}},
        {"a slot fills up to its maximum", {}, {11, 0, 0}, 1, "block_fire", 1, 3, {}, {12, 0, 0},
         {"12 / 12", "0 / 12", "0 / 16"}},
        {"a payment with its slot empties that slot only", fire2, {12, 12, 4}, 1, "block_fire", 0, 0, 1, {12, 0, 4},
         {"12 / 12", "0 / 12", "4 / 16"}},
        {"a payment without a slot empties every slot of the magic", fire2, {12, 5, 4}, 1, "block_fire", 0, 0, {},
         {0, 0, 4}, {"0 / 12", "0 / 12", "4 / 16"}},
        {"a payment naming a slot of another magic changes nothing", fire2, {3, 3, 4}, 1, "block_fire", 0, 0, 2,
         {3, 3, 4}, {"3 / 12", "3 / 12", "4 / 16"}},
        {"mana of a magic without a slot is lost", fire3, {0, 0, 0}, 1, "block_water", 1, 3, {}, {0, 0, 0},
         {"0 / 12", "0 / 12", "0 / 14"}},
        // Level 2's computer: fire:boom 1 (15), water:random 0 (12), earth:replace 0 (16).
        {"the computer's water slot", {}, {0, 0, 0}, 2, "block_water", 1, 3, {}, {0, 3, 0},
         {"0 / 15", "3 / 12", "0 / 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterBattle("Human", 2, c.spells);
        // Each slot filled on its own through the signal, as a medal or a line would.
        for (int i = 0; i < 3; ++i)
            if (c.before[i] > 0) send(c.side, "block_" + screen->slot(c.side, i).magic, c.before[i], 1, i);
        send(c.side, c.id, c.value, c.count, c.slot);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(screen->slot(c.side, i).mana, c.after[i]) << "slot " << i + 1;
            EXPECT_EQ(manaText(c.side, i), c.texts[i]) << "slot " << i + 1;
        }
        // The other side keeps its mana.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screen->slot(3 - c.side, i).mana, 0);
        runSeconds(0.25);  // the bars have tweened
        for (int i = 0; i < 3; ++i) {
            const auto s = screen->slot(c.side, i);
            const float ratio = s.mana > 0 ? static_cast<float>(s.mana / s.maxMana) : 0.f;
            if (c.value > 0) {
                EXPECT_FLOAT_EQ(clip("Mana" + std::to_string(i + 1) + (c.side == 1 ? "_left" : "_right"))->scaleX(),
                                ratio);
            }
        }
        screen->resetParams();
    }
}

TEST_F(BattleValuesTest, ValuesRiseToTheirMaximaAndLivesFallToZero) {
    struct Case {
        const char* name;
        int side;
        const char* id;
        double value;
        int count;
        const char* what;  // the value that changes: "life", "defence", "attack"
        double start, after;
        const char* shown;
    };
    const Case cases[] = {
        {"attack 97 and a line of three reaches the maximum", 1, "block_attack", 1, 3, "attack", 97, 100, "100"},
        {"defence of 1.5 a block", 1, "block_defense", 1.5, 3, "defence", 25, 29.5, "30"},
        {"uni blocks give life one by one", 1, "block_uni", 2, 1, "life", 500, 502, "502"},
        {"the computer's attack", 2, "block_attack", 1, 4, "attack", 38.5, 42.5, "43"},
        {"damage from the attack", 2, "damage", 34.25, 0, "life", 350, 315.75, "316"},
        {"damage above the life leaves 0", 1, "damage", 600, 0, "life", 500, 0, "0"},
        {"damage 0 changes nothing", 1, "damage", 0, 0, "life", 500, 500, "500"},
        {"an evil line with the shipped data takes no life", 2, "evil", 0, 3, "life", 500, 500, "500"},
        {"an unknown id changes nothing", 1, "block_freez", 5, 3, "life", 500, 500, "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterBattle("Human", 2);
        const std::string what = c.what;
        // The evil line always takes from the left life.
        const bool left = c.side == 1 || std::string(c.id) == "evil";
        double& v = what == "life" ? (left ? GV::valueLifeLeft : GV::valueLifeRight)
                    : what == "defence" ? (left ? GV::valueDefenseLeft : GV::valueDefenseRight)
                                        : (left ? GV::valueAttackLeft : GV::valueAttackRight);
        v = c.start;
        // A full slot: the check that follows every signal queues it, whatever the signal did.
        setMana(1, 0, 12);
        send(c.side, c.id, c.value, c.count);
        EXPECT_DOUBLE_EQ(v, c.after);
        const std::string key = what == "life" ? "ScreenGame_tfLive" : what == "defence" ? "ScreenGame_tfDefense"
                                                                                           : "ScreenGame_tfAttack";
        EXPECT_EQ(text(key + (left ? "Left" : "Right")), c.shown);
        EXPECT_EQ(GV::magicStackLeft.size(), 1u);
        if (what == "attack" || c.id == std::string("damage")) {
            runSeconds(0.25);
            const double max = what == "attack" ? 100 : 1000;
            const std::string bar = what == "attack" ? "AssetAttackLine" : "AssetLifeLine";
            EXPECT_FLOAT_EQ(clip(bar + (left ? "Left" : "Right"))->scaleX(),
                            static_cast<float>((left ? 1 : -1) * c.after / max));
        }
        screen->resetParams();
    }
}

TEST_F(BattleValuesTest, FullSlotsQueueTheirSpellsOnceInTheOrderTheyFill) {
    enterBattle("Human", 1);  // the computer's slot 1 holds the human's fire:random too
    POPUP::instance().remove();
    const auto fireRandom = spell("fire", "random"), earthReplace = spell("earth", "replace");
    send(1, "block_earth", 16, 1);  // slot 3 first
    send(1, "block_fire", 12, 1);   // then slot 1
    ASSERT_EQ(GV::magicStackLeft.size(), 2u);
    EXPECT_EQ(GV::magicStackLeft[0], earthReplace);
    EXPECT_EQ(GV::magicStackLeft[1], fireRandom);
    EXPECT_TRUE(GV::spellActivity1);
    EXPECT_FALSE(GV::spellActivity2);
    EXPECT_TRUE(GV::spellActivity3);
    // Later checks queue nothing twice but refresh the record's fields.
    setMana(2, 0, 7);
    screen->checkMagicFully(1);
    EXPECT_EQ(GV::magicStackLeft.size(), 2u);
    EXPECT_DOUBLE_EQ(fireRandom->valueManaPlayer, 12);
    EXPECT_DOUBLE_EQ(fireRandom->valueManaEnemy, 7);
    EXPECT_DOUBLE_EQ(earthReplace->spellLevelEnemy, 1);  // the computer's earth:replace is at level 1
    // The computer's full slot goes to its own stack only, whichever side the check is for; the
    // shared record sits on both stacks once each.
    send(2, "block_fire", 12, 1);
    screen->checkMagicFully(2);
    ASSERT_EQ(GV::magicStackRight.size(), 1u);
    EXPECT_EQ(GV::magicStackRight[0], fireRandom);
    EXPECT_EQ(GV::magicStackLeft.size(), 2u);
    EXPECT_DOUBLE_EQ(fireRandom->spellLevelEnemy, GV::spellLevel1_right);
}

// One medal shown at time 0 on the battle clock (60 frames a second): its bonus, its picture's
// fade in and out, the counter and the end-of-board check at its end.
TEST_F(BattleValuesTest, TheMedalTimeline) {
    enterBattle("Human", 2);
    setBoard(kQuiet);
    MoneyManagement::instance().reset();
    const gyrfal::Point at{440, 470};
    screen->checkMedal(1, "block_attack", at);
    screen->checkMedal(1, "block_fire", at);
    // At once: the attack, the counter, the human's medal points.
    EXPECT_DOUBLE_EQ(GV::valueAttackLeft, 55);
    EXPECT_EQ(text("ScreenGame_tfAttackLeft"), "55");
    EXPECT_EQ(GV::medalShowing, 2);
    EXPECT_DOUBLE_EQ(MoneyManagement::instance().tmpScoreMedal(), 3 + 3);
    EXPECT_EQ(achievements("Medal Wave"), 0);
    auto pictures = screen->medalPictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_FLOAT_EQ(pictures[0]->alpha(), 0);
    EXPECT_FLOAT_EQ(pictures[0]->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(pictures[0]->x(), at.x);
    frames(30);  // 0.5 s: fully shown
    EXPECT_FLOAT_EQ(pictures[0]->alpha(), 1);
    EXPECT_FLOAT_EQ(pictures[0]->scaleX(), 1);
    frames(29);  // just before 1 s: no mana yet, the bar where it stood
    EXPECT_EQ(screen->slot(1, 0).mana, 0);
    EXPECT_FLOAT_EQ(clip("AssetAttackLineLeft")->scaleX(), 0.5f);
    frames(1);  // 1 s: the fire mana lands, the attack bar starts
    EXPECT_DOUBLE_EQ(screen->slot(1, 0).mana, 2);
    EXPECT_EQ(text("ScreenGame_tfMana1_left"), "2 / 12");
    frames(15);
    EXPECT_FLOAT_EQ(clip("AssetAttackLineLeft")->scaleX(), 0.55f);
    EXPECT_LT(pictures[0]->alpha(), 1);
    setMana(1, 1, 12);  // a full water slot that only the end-of-board check will queue
    EXPECT_TRUE(GV::magicStackLeft.empty());
    frames(14);  // just before 1.5 s
    EXPECT_EQ(GV::medalShowing, 2);
    frames(1);  // 1.5 s: both gone, and the end-of-board check has queued the water spell
    EXPECT_EQ(GV::medalShowing, 0);
    EXPECT_TRUE(screen->medalPictures().empty());
    EXPECT_FALSE(pictures[0]->parent());
    ASSERT_EQ(GV::magicStackLeft.size(), 1u);
    EXPECT_EQ(GV::magicStackLeft[0], spell("water", "boom"));
}

TEST_F(BattleValuesTest, MedalWavesBadgesTheComputersLevelsAndTheVampire) {
    enterBattle("Human", 2);
    GV::medalAttackLevel = 3;
    const gyrfal::Point at{440, 470};
    screen->checkMedal(1, "block_attack", at);
    auto badge = std::dynamic_pointer_cast<CustomClip>(screen->medalPictures()[0]->getChildByName("AssetMedalNumber"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->currentFrame(), 2);
    EXPECT_FLOAT_EQ(badge->x(), 70);
    EXPECT_FLOAT_EQ(badge->y(), 135);
    EXPECT_DOUBLE_EQ(GV::valueAttackLeft, 50 + 12.5);
    // Names that are no medal show nothing and count nothing.
    screen->checkMedal(1, "evil", at);
    screen->checkMedal(1, "block_uni", at);
    EXPECT_EQ(GV::medalShowing, 1);
    // The computer's medals: the level's levels (attack 1 on level 2), no medal points.
    const double points = MoneyManagement::instance().tmpScoreMedal();
    screen->checkMedal(2, "block_attack", at);
    EXPECT_DOUBLE_EQ(GV::valueAttackRight, 38.5 + 7.5);
    EXPECT_DOUBLE_EQ(MoneyManagement::instance().tmpScoreMedal(), points);
    EXPECT_EQ(achievements("Medal Wave"), 0);
    // The third medal on show sends "Medal Wave", and so does a fourth.
    GV::valueLifeRight = 5;
    screen->checkMedal(1, "vampire", at);
    EXPECT_EQ(achievements("Medal Wave"), 1);
    EXPECT_DOUBLE_EQ(GV::valueLifeLeft, 510);
    EXPECT_DOUBLE_EQ(GV::valueLifeRight, 0);
    EXPECT_EQ(text("ScreenGame_tfLiveRight"), "0");
    EXPECT_FALSE(GV::isGameOver);  // decided at the next hand-over, not here
    screen->checkMedal(1, "block_defense", at);
    EXPECT_EQ(achievements("Medal Wave"), 2);
    EXPECT_DOUBLE_EQ(GV::valueDefenseLeft, 25 + 2.5);
    runSeconds(1.6);
    EXPECT_EQ(GV::medalShowing, 0);
}

}  // namespace
}  // namespace battle_test
