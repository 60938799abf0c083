// The armies on the headless display with the shipped atlases and layout: the rows' places, the
// unit clips and their end calls, the death rule, one nextTurn per attack on every path, the
// sounds at their moments, the game over, and the battle scope across an exit and a new battle.
#include <algorithm>

#include "ArmyFixture.h"

#include "game/fabrics/UnitFabric.h"
#include "vo/ElementVO.h"

namespace {

using namespace army_test;

constexpr double kFrame = 1.0 / 60 + 1e-6;

class ArmyTest : public ArmyFixture {
public:
    void SetUp() override { ASSERT_TRUE(startBattleRun()); }

    // A cluster's width in the front pose, unmirrored, as the row measured it when it was built.
    static float frontWidth(Claster& c) {
        const int id = c.idPosClaster();
        const float sx = c.scaleX();
        c.setScaleX(1);
        c.setIDPositionClaster(0);
        c.idle_all();
        const float w = c.width();
        c.setIDPositionClaster(id);
        c.idle_all();
        c.setScaleX(sx);
        return w;
    }
    int cloudsOnLayer() const {
        int n = 0;
        for (auto& child : manager->container()->children()) n += child->name() == "AssetDeath";
        return n;
    }
};

TEST_F(ArmyTest, RowsStandByRaceFacingTheCentreWithTheFrontPoseInFront) {
    struct Case {
        const char* player;
        int level;  // its army: 1 Ork, 3 Human, 2 Elf, 11 Evil
        double leftSpacing, rightSpacing;
    };
    for (const Case& k : {Case{"Ork", 3, 20, -20}, Case{"Human", 1, -20, 20}, Case{"Elf", 11, -20, -20}}) {
        SCOPED_TRACE(k.player);
        buildBattle(k.player, k.level);
        EXPECT_EQ(GV::enemyClassID.value_or(""),
                  RuleText::of(GV::gamesettings->getPropertyLevelEnemy(k.level, "type")).value_or("?"));
        const auto& left = fabric->arrClastersLeft();
        const auto& right = fabric->arrClastersRight();
        ASSERT_EQ(left.size(), 5u);
        ASSERT_EQ(right.size(), 5u);
        EXPECT_FLOAT_EQ(left[0]->x(), 492);
        EXPECT_FLOAT_EQ(right[0]->x(), 532);
        EXPECT_EQ(fabric->activeLeftClaster(), left[0]);
        EXPECT_EQ(fabric->activeRightClaster(), right[0]);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(left[i]->y(), 110);
            EXPECT_FLOAT_EQ(left[i]->scaleX(), 1);
            EXPECT_FLOAT_EQ(right[i]->scaleX(), -1);
            EXPECT_EQ(left[i]->idPosClaster(), static_cast<int>(i));
            EXPECT_FLOAT_EQ(left[i]->x(), static_cast<float>(fabric->homeLeft()[i]));
            EXPECT_FLOAT_EQ(right[i]->x(), static_cast<float>(fabric->homeRight()[i]));
            EXPECT_EQ(left[i]->race(), k.player);
            EXPECT_EQ(right[i]->race(), *GV::enemyClassID);
            EXPECT_TRUE(allIn(*left[i], i == 0 ? Claster::IDLE : Claster::IDLE2)) << i;
            EXPECT_TRUE(allIn(*right[i], i == 0 ? Claster::IDLE : Claster::IDLE2)) << i;
            // Back to front: tank, warrior, axe, archer.
            for (int d = 0; d < 4; ++d) EXPECT_EQ(left[i]->getChildAt(d), left[i]->unit(Claster::kindAt(d)));
            if (i == 0) continue;
            EXPECT_NEAR(left[i - 1]->x() - left[i]->x(), frontWidth(*left[i]) + k.leftSpacing, 1e-3) << i;
            EXPECT_NEAR(right[i]->x() - right[i - 1]->x(), frontWidth(*right[i]) + k.rightSpacing, 1e-3) << i;
        }
        // An idle army is a still picture: nothing of it is on the clock.
        frames(30);
        for (auto& c : left)
            for (int d = 0; d < 4; ++d) {
                auto u = c->unit(Claster::kindAt(d));
                EXPECT_EQ(u->currentFrame(), 0);
                EXPECT_FALSE(manager->juggler()->contains(u.get()));
            }
        leaveBattle();
        nextTurns = 0;
    }
}

TEST_F(ArmyTest, UnitClipsTakeTheirFramesOffsetsAndRate) {
    buildBattle("Human", 11);
    auto clock = std::make_shared<ArmyClock>(manager->juggler(), &battleTag);
    UnitFabric units(clock);
    struct Case {
        std::string state, race, texture;
        float x, y;
    };
    for (const Case& k : {Case{Claster::ATTACK_WARRIOR1, "Human", "UnitHumanWarrior1_attack1", -153, 59},
                          Case{Claster::ATTACK_TANK1, "Human", "UnitHumanTank1_attack1", -188, -57},
                          Case{Claster::DEATH_ARCHER1, "Evil", "UnitEvilArcher1_death1", -190.8f, 80},
                          Case{Claster::WALK_ARCHER1, "Evil", "UnitEvilArcher1_walk1", -186, 75.85f},
                          Case{Claster::IDLE2_AXE1, "Elf", "UnitElfAxe1_idle2", -213, 44},
                          Case{Claster::BLOCK_TANK1, "Ork", "UnitOrkTank1_block1", -115, 25}}) {
        SCOPED_TRACE(k.state);
        auto u = units.addUnit(k.state, false, nullptr, k.race);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->nameTexture(), k.texture);
        EXPECT_EQ(u->getTextureByAction(Claster::unitState(k.state)->action, u->kind()), k.texture);
        EXPECT_EQ(u->numFrames(), static_cast<int>(GV::depositary->getTextures(k.texture).size()));
        EXPECT_GE(u->numFrames(), 1);
        EXPECT_FLOAT_EQ(u->fps(), 12);
        EXPECT_FLOAT_EQ(u->x(), k.x);
        EXPECT_FLOAT_EQ(u->y(), k.y);
        ASSERT_TRUE(GV::getParamByElementName(k.texture));
    }
    EXPECT_EQ(Claster::unitState("attackWarrior1"), std::nullopt);  // the warrior's attack has no digit
    EXPECT_EQ(units.addUnit("runAway"), nullptr);

    // A race without art shows one transparent pixel rather than nothing.
    auto ghost = units.addUnit(Claster::IDLE_TANK1, false, nullptr, "Nobody");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->numFrames(), 1);
    EXPECT_FLOAT_EQ(ghost->width(), 1);
    clock->close();
}

TEST_F(ArmyTest, AnAttackClipEndsWithItsFourCallsInOrder) {
    buildBattle("Ork", 1);
    auto clock = std::make_shared<ArmyClock>(manager->juggler(), &battleTag);
    UnitFabric units(clock);
    std::vector<std::string> order;
    auto& b = *GV::game_signals;
    b.finishAttack.add([&](std::string k) { order.push_back("finish " + k); }, this);
    b.deathActivateUnits.add([&](std::string k) { order.push_back("death " + k); }, this);
    b.blockActivateUnits.add([&](std::string k) { order.push_back("block " + k); }, this);
    b.blockUnitsFinish.add([&](std::string k) { order.push_back("blocked " + k); }, this);
    b.deathUnitsFinish.add([&](std::string k) { order.push_back("dead " + k); }, this);
    auto layer = manager->container();

    auto attack = units.addUnit(Claster::ATTACK_AXE1, false, [&] { order.push_back("end"); }, "Ork");
    layer->addChild(attack);
    EXPECT_TRUE(manager->juggler()->contains(attack.get()));
    const double length = attack->totalTime();
    EXPECT_DOUBLE_EQ(length, attack->numFrames() / 12.0);
    run(length - kFrame);
    EXPECT_TRUE(order.empty());
    EXPECT_GT(attack->currentFrame(), 0);
    run(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "finish Axe1", "death Axe1", "block Axe1"}));

    order.clear();
    auto block = units.addUnit(Claster::BLOCK_WARRIOR1, false, [&] { order.push_back("end"); }, "Ork");
    layer->addChild(block);
    run(block->totalTime() + kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "blocked Warrior1"}));

    // A fallen unit holds its last frame, off the clock; its end action never runs.
    order.clear();
    auto death = units.addUnit(Claster::DEATH_TANK1, false, [&] { order.push_back("end"); }, "Ork");
    layer->addChild(death);
    run(death->totalTime() + kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"dead Tank1"}));
    EXPECT_EQ(death->currentFrame(), death->numFrames() - 1);
    EXPECT_FALSE(manager->juggler()->contains(death.get()));
    run(1);
    EXPECT_EQ(death->currentFrame(), death->numFrames() - 1);

    // A walk loops until it is replaced.
    auto walk = units.addUnit(Claster::WALK_TANK1, false, nullptr, "Ork");
    layer->addChild(walk);
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        seen.insert(walk->currentFrame());
    }
    EXPECT_EQ(static_cast<int>(seen.size()), walk->numFrames());
    EXPECT_TRUE(manager->juggler()->contains(walk.get()));
    clock->close();
    EXPECT_FALSE(manager->juggler()->contains(walk.get()));
}

// The rule, played through the real rows: the defender's row of `row` clusters, the life before
// the hit and the damage; at most the front dies, and exactly one nextTurn ends every attack.
TEST_F(ArmyTest, TheDeathRuleAsATable) {
    struct Case {
        double startLife, life, damage;
        int row;
        bool dies;
    };
    const Case cases[] = {
        {1000, 1000, 300, 5, true},     // 700 left calls for 4
        {1000, 1000, 0, 5, false},      // damage 0 still plays: a block
        {1000, 1000, 500, 5, true},     // calls for 3, yet only the front dies
        {1000, 500, 0, 4, true},        // 4 is more than 3
        {1000, 600, 200, 3, true},      // 400 calls for exactly 2
        {1000, 1000, 200, 5, true},     // 800 calls for exactly 4
        {1000, 1000, 199.5, 5, false},  // 800.5 still calls for 5: the fraction counts
        {1000, 1000, 0, 2, false},      // a life above what the clusters stand for
        {1000, 200, 100, 1, false},     // the last cluster blocks while life remains
        {1000, 200, 200, 1, true},      // and falls at 0
        {1000, 100, 300, 2, true},      // or below
        {999, 999, 0.5, 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.startLife << " " << k.life << " " << k.damage << " row " << k.row);
        EXPECT_EQ(ClasterFabric::isKillClaster(k.startLife, k.life, k.damage, k.row), k.dies);
        for (bool human : {true, false}) {
            SCOPED_TRACE(human ? "the human attacks" : "the computer attacks");
            nextTurns = 0;
            buildBattle("Elf", 1, human ? 5 : k.row, human ? k.row : 5, k.startLife);
            GV::isTurnPlayer = human;
            (human ? GV::valueLifeRight : GV::valueLifeLeft) = k.life;
            const auto& defenders = human ? fabric->arrClastersRight() : fabric->arrClastersLeft();
            auto front = defenders.front();
            attack(k.damage);
            run(3);
            EXPECT_EQ(nextTurns, 1);
            EXPECT_EQ(static_cast<int>(of(k.dies ? "deathUnitsFinish" : "blockUnitsFinish").size()), 4);
            EXPECT_TRUE(of(k.dies ? "blockUnitsFinish" : "deathUnitsFinish").empty());
            EXPECT_EQ(static_cast<int>(defenders.size()), k.row - (k.dies ? 1 : 0));
            EXPECT_EQ(defenders.empty() || defenders.front() != front, k.dies);
            EXPECT_DOUBLE_EQ(human ? GV::valueLifeRight : GV::valueLifeLeft, std::max(0.0, k.life - k.damage));
            run(2);
            EXPECT_EQ(nextTurns, 1);
            leaveBattle();
        }
    }
}

TEST_F(ArmyTest, ABlockPlaysItsSoundsAndEndsWithOneNextTurn) {
    buildBattle("Ork", 3);  // Ork against Human
    auto attacker = fabric->activeLeftClaster();
    auto defender = fabric->activeRightClaster();
    attack(0);
    EXPECT_TRUE(allIn(*attacker, Claster::ATTACK));
    EXPECT_TRUE(allIn(*defender, Claster::IDLE));
    run(0.5 - kFrame);
    EXPECT_TRUE(allIn(*attacker, Claster::ATTACK));
    run(kFrame);
    // Each defender answers its counterpart as the attacker's clip ends.
    EXPECT_TRUE(allIn(*attacker, Claster::IDLE));
    EXPECT_TRUE(allIn(*defender, Claster::BLOCK));
    EXPECT_EQ(of("finishAttackClaster").size(), 1u);
    EXPECT_EQ(nextTurns, 0);
    run(0.3);
    EXPECT_TRUE(allIn(*defender, Claster::IDLE));
    ASSERT_EQ(nextTurns, 1);
    EXPECT_NEAR(nextTurnTimes[0], 0.75, kFrame);
    auto sounds = of("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].arg, "attack_Ork");
    EXPECT_NEAR(sounds[0].t, Claster::soundAttackDelay, kFrame);
    EXPECT_EQ(sounds[1].arg, "block_Human");
    EXPECT_NEAR(sounds[1].t, Claster::soundBlockDelay, kFrame);
    run(3);
    EXPECT_EQ(nextTurns, 1);
    EXPECT_EQ(fabric->arrClastersRight().size(), 5u);

    // The computer's turn: the right row attacks the left one.
    GV::isTurnPlayer = false;
    attack(0);
    EXPECT_TRUE(allIn(*defender, Claster::ATTACK));
    run(1);
    EXPECT_EQ(nextTurns, 2);
    EXPECT_EQ(of("sound").front().arg, "attack_Human");
    EXPECT_EQ(of("sound").back().arg, "block_Ork");
}

TEST_F(ArmyTest, ADeathFadesBurstsAndTheRowWalksUpOneSlot) {
    buildBattle("Human", 1);  // Human against Ork
    auto dead = fabric->activeRightClaster();
    const auto before = fabric->arrClastersRight();
    attack(300);
    run(0.5 + kFrame);
    EXPECT_TRUE(allIn(*dead, Claster::DEATH));
    run(0.45);  // the clips have ended (5 frames) and hold their last frame
    for (auto* k : {&Claster::TANK, &Claster::WARRIOR, &Claster::AXE, &Claster::ARCHER})
        EXPECT_EQ(dead->unit(*k)->currentFrame(), dead->unit(*k)->numFrames() - 1);
    EXPECT_EQ(of("deathUnitsFinish").size(), 4u);
    const double fallen = of("deathUnitsFinish").back().t;
    EXPECT_NEAR(fallen, 0.5 + dead->unit(Claster::TANK)->totalTime(), 2 * kFrame);
    // The fade and the cloud, mirrored on the right, a cloud's width beyond the cluster.
    EXPECT_LT(dead->alpha(), 1);
    ASSERT_EQ(cloudsOnLayer(), 1);
    auto cloud = manager->container()->getChildByName("AssetDeath");
    EXPECT_FLOAT_EQ(cloud->y(), 80);
    EXPECT_FLOAT_EQ(cloud->scaleX(), -1);
    EXPECT_FLOAT_EQ(cloud->x(), dead->x() + cloud->width());

    // Removed after 0.3 s of fading; the four behind walk, each to the slot in front.
    run(fallen + 0.3 + 2 * kFrame - (clock() - t0));
    ASSERT_EQ(fabric->arrClastersRight().size(), 4u);
    EXPECT_EQ(dead->parent(), nullptr);
    const auto& row = fabric->arrClastersRight();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row[i], before[i + 1]);
        EXPECT_TRUE(allIn(*row[i], Claster::WALK)) << i;
        EXPECT_EQ(row[i]->idPosClaster(), static_cast<int>(i) + 1);  // still the old index
    }
    EXPECT_EQ(fabric->walking(), 4);
    EXPECT_EQ(of("sound").back().arg, "death_Ork");
    EXPECT_NEAR(of("sound").back().t, Claster::soundDeathDelay, kFrame);
    run(0.5);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LT(row[i]->x(), fabric->homeRight()[i + 1]);
        EXPECT_GT(row[i]->x(), fabric->homeRight()[i]);
    }
    EXPECT_EQ(nextTurns, 0);
    EXPECT_TRUE(allIn(*fabric->activeLeftClaster(), Claster::IDLE));
    run(0.6);
    ASSERT_EQ(nextTurns, 1);
    EXPECT_NEAR(nextTurnTimes[0], fallen + 0.3 + 1, 3 * kFrame);
    EXPECT_EQ(cloudsOnLayer(), 0);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(row[i]->x(), static_cast<float>(fabric->homeRight()[i]));
        EXPECT_EQ(row[i]->idPosClaster(), static_cast<int>(i));
        EXPECT_TRUE(allIn(*row[i], i == 0 ? Claster::IDLE : Claster::IDLE2)) << i;
    }
    EXPECT_EQ(fabric->homeRight().size(), 5u);  // the home places stay for the whole battle
    EXPECT_EQ(fabric->arrClastersLeft().size(), 5u);
    run(3);
    EXPECT_EQ(nextTurns, 1);
}

TEST_F(ArmyTest, TheLastClusterFallsWithoutAWalkAndTheTurnComesRightAfter) {
    buildBattle("Ork", 2, 5, 2, 1000);
    GV::valueLifeRight = 150;
    auto far = fabric->arrClastersRight()[1];
    const float farX = far->x();
    attack(400);  // 150 - 400: no life remains
    run(1.3);
    ASSERT_EQ(nextTurns, 1);
    const double removed = nextTurnTimes[0];
    EXPECT_NEAR(removed, of("deathUnitsFinish").back().t + 0.3, 2 * kFrame);
    // The one behind keeps its place: no walk, though it is the front now.
    ASSERT_EQ(fabric->arrClastersRight().size(), 1u);
    EXPECT_FLOAT_EQ(far->x(), farX);
    EXPECT_EQ(far->idPosClaster(), 0);
    EXPECT_TRUE(allIn(*far, Claster::IDLE));
    EXPECT_EQ(GV::valueLifeRight, 0);
    run(2);
    EXPECT_EQ(nextTurns, 1);
}

TEST_F(ArmyTest, GameOverDuringAnAttackFreezesTheArmies) {
    buildBattle("Elf", 2);
    auto attacker = fabric->activeLeftClaster();
    auto defender = fabric->activeRightClaster();
    attack(300);
    run(0.6);
    ASSERT_TRUE(allIn(*defender, Claster::DEATH));
    GV::isGameOver = true;
    run(4);
    EXPECT_EQ(nextTurns, 0);
    EXPECT_EQ(fabric->arrClastersRight().size(), 5u);
    EXPECT_TRUE(allIn(*defender, Claster::DEATH));
    EXPECT_FLOAT_EQ(defender->alpha(), 1);
    EXPECT_TRUE(of("sound").size() == 1 && of("sound")[0].arg == "attack_Elf");  // no death sound after the end
    // Nothing new is built or played either.
    EXPECT_EQ(fabric->addClaster(ClasterFabric::LEFT), nullptr);
    GV::game_signals->unitActions.dispatch(100);
    attacker->walk_all();
    EXPECT_TRUE(allIn(*attacker, Claster::IDLE));
}

// Leaving a battle in the middle of a death, then building a new one at once: nothing of the old
// battle acts in the new one, and its first attack ends with exactly one nextTurn on time.
TEST_F(ArmyTest, NothingOfABattleLeftActsInTheNext) {
    buildBattle("Human", 1);
    const auto juggled = manager->juggler()->numObjects();
    attack(300);
    run(0.6);  // the front is falling; its death sound, the signals, fade and walk are pending
    auto oldLeft = fabric->activeLeftClaster();
    leaveBattle();
    EXPECT_TRUE(fabric->arrClastersLeft().empty());
    EXPECT_TRUE(fabric->arrClastersRight().empty());
    EXPECT_TRUE(fabric->homeLeft().empty());
    EXPECT_EQ(oldLeft->parent(), nullptr);
    EXPECT_EQ(GV::game_signals->unitActions.numListeners(), 0u);
    EXPECT_EQ(GV::game_signals->nextTurn.numListeners(), 0u);
    EXPECT_LE(manager->juggler()->numObjects(), juggled);
    EXPECT_TRUE(fabric->clock()->closed());
    fabric->clearAll();  // a third run finds nothing

    auto old = fabric;
    nextTurns = 0;
    buildBattle("Human", 1);
    ASSERT_NE(old, fabric);  // the old one is kept: its teardown alone must stop it
    hearAll();
    run(3);
    EXPECT_TRUE(heard.empty()) << heard.front().what << " " << heard.front().arg;
    EXPECT_EQ(nextTurns, 0);
    for (auto* r : {&fabric->arrClastersLeft(), &fabric->arrClastersRight()}) {
        ASSERT_EQ(r->size(), 5u);
        for (auto& c : *r) EXPECT_TRUE(allIn(*c, c->idPosClaster() == 0 ? Claster::IDLE : Claster::IDLE2));
    }
    attack(0);
    run(2);
    ASSERT_EQ(nextTurns, 1);
    EXPECT_NEAR(nextTurnTimes[0], 0.75, kFrame);
}

}  // namespace
