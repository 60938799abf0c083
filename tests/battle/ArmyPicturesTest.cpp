// The armies drawn through the GL renderer offscreen over their battlefield: at rest, in an
// attack and a block, in a death with its cloud, and in the walk-up. Each moment is written to
// build/pictures/ for a person to look at and checked where the armies must change.
#include <cstdlib>
#include <filesystem>

#include "ArmyFixture.h"

namespace {

using namespace army_test;

class ArmyPicturesTest : public ArmyFixture {
public:
    using Pixels = std::vector<std::uint8_t>;

    Pixels shoot(const std::string& file) {
        Pixels px;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->readPixels(px, w, h));
        EXPECT_EQ(w, 1024);
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + file, px, w, h));
        return px;
    }
    // Pixels of the design rectangle that differ clearly between two shots.
    static int changed(const Pixels& a, const Pixels& b, gyrfal::Rectangle r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
                n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
            }
        return n;
    }
};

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
