// The armies drawn through the GL renderer offscreen over their battlefield: at rest, in an
// attack and a block, in a death with its cloud, and in the walk-up. Each moment is written to
// build/pictures/ for a person to look at and checked where the armies must change.
#include "ArmyFixture.h"

namespace {

using namespace army_test;

class ArmyPicturesTest : public ArmyFixture {};

TEST_F(ArmyPicturesTest, AttackBlockDeathAndWalkUp) {
    if (!startBattleRun(true)) GTEST_SKIP() << "no offscreen GL: " << glError;
    buildBattle("Ork", 3);  // Ork against Human, on the first battlefield of the road
    frames(2);
    const gyrfal::Rectangle leftFront{250, 60, 262, 260}, rightFront{512, 60, 262, 260};
    const gyrfal::Rectangle rightRear{700, 60, 324, 260};
    auto idle = shoot("army_idle.png");

    attack(0);
    run(0.3);
    auto strike = shoot("army_attack.png");
    EXPECT_GT(changed(idle, strike, leftFront), 1500);
    run(0.35);
    auto block = shoot("army_block.png");
    EXPECT_GT(changed(idle, block, rightFront), 500);
    run(1);
    ASSERT_EQ(nextTurns, 1);

    attack(300);
    run(0.8);
    auto falling = shoot("army_death.png");
    EXPECT_GT(changed(idle, falling, rightFront), 1500);
    run(0.3);
    auto cloud = shoot("army_death_cloud.png");
    EXPECT_GT(changed(falling, cloud, rightFront), 500);
    run(0.6);
    auto walking = shoot("army_walk.png");
    EXPECT_GT(changed(idle, walking, rightRear), 1500);
    run(1);
    ASSERT_EQ(nextTurns, 2);
    auto after = shoot("army_after_walk.png");
    EXPECT_GT(changed(walking, after, rightRear), 500);
    // The new front stands where the fallen one stood.
    EXPECT_FLOAT_EQ(fabric->activeRightClaster()->x(), 532);
}

}  // namespace
