// The battle's own attack on `attackOn`: the damage (attack less the enemy's defence, never below
// 0, fraction kept) played by the armies, then one nextTurn, the attacker's attack back to its
// start, the damage sent as "damage" to the defender and the turn handed over; and an attack
// with no armies to play it, which still ends.
#include "battle/BattleFixture.h"

namespace battle_test {
namespace {

class AttackTest : public BattleFixture {
public:
    // The board has settled with no spell waiting: the side on turn attacks. The armies' teardown
    // drops every listener of nextTurn and unitActions, so each attack listens afresh (to
    // unitActions only when `hearArmies`, since a listener there is an army to the attack).
    void attack(bool human, bool hearArmies = true) {
        auto& bus = *GV::game_signals;
        bus.nextTurn.removeOwner(this);
        bus.unitActions.removeOwner(this);
        bus.nextTurn.add([this] { ++nextTurns; }, this);
        if (hearArmies) bus.unitActions.add([this](double d) { played.push_back(d); }, this);
        GV::isTurnPlayer = human;
        board().setPlayerMoveComplete(false);
        mana.clear();
        played.clear();
        nextTurns = 0;
        GV::game_signals->attackOn.dispatch();
    }
    std::vector<Mana> damages() const {
        std::vector<Mana> out;
        for (const auto& m : mana)
            if (m.id == "damage") out.push_back(m);
        return out;
    }
    int nextTurns = 0;
    std::vector<double> played;
};

TEST_F(AttackTest, TheDamageIsPlayedSentAndTheTurnHandedOverOnce) {
    struct Case {
        const char* name;
        bool human;
        double attack, defence;  // the attacker's attack, the defender's defence
        double damage;
    };
    const Case cases[] = {
        {"attack 40 against defence 55 is no damage", true, 40, 55, 0},
        {"a fraction is kept", true, 60.25, 10, 50.25},
        {"equal values", true, 30, 30, 0},
        {"the computer's attack", false, 70.5, 20, 50.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterBattle("Human", 3);
        setBoard(kQuiet);
        POPUP::instance().remove();
        double& attackValue = c.human ? GV::valueAttackLeft : GV::valueAttackRight;
        const double defaultAttack = c.human ? GV::valueDefaultAttackLeft : GV::valueDefaultAttackRight;
        attackValue = c.attack;
        (c.human ? GV::valueDefenseRight : GV::valueDefenseLeft) = c.defence;
        double& life = c.human ? GV::valueLifeRight : GV::valueLifeLeft;
        const double lifeBefore = life;
        const double attackerLife = c.human ? GV::valueLifeLeft : GV::valueLifeRight;
        attack(c.human);
        ASSERT_EQ(played, std::vector<double>{c.damage});  // the armies play it, 0 too
        EXPECT_DOUBLE_EQ(life, lifeBefore);                 // not while they play
        frames(6);
        EXPECT_EQ(nextTurns, 0);  // it comes when the armies have played
        ASSERT_TRUE(runUntil([&] { return GV::isTurnPlayer != c.human; }, 10));
        EXPECT_EQ(nextTurns, 1);
        const int defender = c.human ? 2 : 1;
        EXPECT_EQ(damages(), (std::vector<Mana>{{defender, "damage", c.damage, 0}}));
        EXPECT_DOUBLE_EQ(life, lifeBefore - c.damage);
        EXPECT_DOUBLE_EQ(c.human ? GV::valueLifeLeft : GV::valueLifeRight, attackerLife);
        // setDefaultParam("attack") for the attacker, who was still on turn.
        EXPECT_DOUBLE_EQ(attackValue, defaultAttack);
        EXPECT_EQ(text(c.human ? "ScreenGame_tfAttackLeft" : "ScreenGame_tfAttackRight"),
                  std::to_string(static_cast<int>(std::lround(defaultAttack))));
        runSeconds(0.4);  // nothing of this attack comes again
        EXPECT_EQ(nextTurns, 1);
        EXPECT_EQ(damages().size(), 1u);
        screen->resetParams();
    }
}

TEST_F(AttackTest, AnAttackWithNoArmiesToPlayItStillEndsOnTheNextFrame) {
    enterBattle("Human", 3);
    setBoard(kQuiet);
    POPUP::instance().remove();
    GV::game_signals->unitActions.removeAll();  // nothing plays the armies
    GV::valueAttackLeft = 80;
    GV::valueDefenseRight = 30;
    const double life = GV::valueLifeRight;
    attack(true, false);
    EXPECT_EQ(nextTurns, 0);
    EXPECT_EQ(linesWith("Attack() no armies listen"), 1);
    frames(2);
    EXPECT_EQ(nextTurns, 1);
    EXPECT_FALSE(GV::isTurnPlayer);
    EXPECT_DOUBLE_EQ(GV::valueLifeRight, life - 50);
    EXPECT_DOUBLE_EQ(GV::valueAttackLeft, GV::valueDefaultAttackLeft);
}

}  // namespace
}  // namespace battle_test
