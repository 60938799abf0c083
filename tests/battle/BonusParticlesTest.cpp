// The block particle bursts: the eight embedded particle pairs, a burst in place that goes when
// it has run out, a flight to a target, the clean-up with the battle, and Bonus's burst from a
// board cell towards the battle screen's point for its kind.
#include "SpellFixture.h"

#include "game/Bonus.h"
#include "gyrfal/ParticleConfig.h"
#include "gyrfal/ParticleSystem.h"
#include "settings/Assets.h"

namespace {

using namespace spell_test;

// Checks the particle bursts from their configuration up to Bonus, which starts them from board
// cells. The tests share one pattern: ask for a burst, take the newest system from the tracked
// list, run time forward, then check that it has left both the list and its parent. The system is
// fetched right after the request, because it leaves the list once it has run out. Particles and
// Bonus are single shared instances, so the counts of tracked and requested bursts rely on each
// test starting from a fresh spell run.
class BonusParticlesTest : public SpellFixture {
public:
    // A failed start is fatal here, so the test body is skipped and does not run on a half-made
    // battle.
    void SetUp() override { ASSERT_TRUE(startSpellRun()); }
    Particles& particles() { return Particles::instance(); }
};

TEST_F(BonusParticlesTest, EveryRegisteredPairHasAConfigurationAndATextureMadeOnce) {
    ASSERT_EQ(Assets::particlePairs().size(), 8u);
    for (const auto& name : Assets::particlePairs()) {
        SCOPED_TRACE(name);
        auto pair = Assets::getConfigParticleByName(name);
        ASSERT_TRUE(pair);
        ASSERT_TRUE(pair->texture());
        EXPECT_GT(pair->texture()->width(), 0);
        std::string error;
        auto config = gyrfal::ParticleConfig::parse(pair->config(), error);
        ASSERT_TRUE(config) << error;
        // A burst in place runs out by itself.
        EXPECT_GT(config->duration, 0);
        EXPECT_LT(config->duration, 1);
        // Asking again has to give the same pair, not a newly made one.
        EXPECT_EQ(Assets::getConfigParticleByName(name), pair);
    }
    // Not a registered name, although fire blocks do have a burst: block_fire uses the MagicMana
    // pair. An unknown name gives nothing and writes a line.
    EXPECT_FALSE(Assets::getConfigParticleByName("Fire"));
    EXPECT_TRUE(logged("Assets.getConfigParticleByName() Fire: no particle pair of this name"));
}

TEST_F(BonusParticlesTest, ABurstPicksItsPairAndTintByTheBlockId) {
    const std::pair<const char*, const char*> pairs[] = {
        {"block_attack", "Attack"}, {"block_defense", "Defense"}, {"block_uni", "Live"},
        {"evil", "Evil"},           {"block_fire", "MagicMana"},  {"block_freez", "MagicMana"},
    };
    // Fire and frozen blocks share one pair, so the tint has to tell such bursts apart.
    for (auto [id, name] : pairs) EXPECT_EQ(Particles::pairOf(id), name) << id;

    particles().createParticleBox("block_water", gyrfal::Point{100, 200});
    ASSERT_EQ(particles().tracked(), 1u);
    auto water = particles().systems().back();
    EXPECT_EQ(water->parent(), manager->container().get());
    // The given point is the block's corner, and 36 is added on each axis: 100 becomes 136 and 200
    // becomes 236. The attack burst below starts at the given point itself.
    EXPECT_FLOAT_EQ(water->emitterX(), 136);  // mana bursts start at the block's centre
    EXPECT_FLOAT_EQ(water->emitterY(), 236);
    EXPECT_FLOAT_EQ(water->config().startColor.b, 1);
    EXPECT_FLOAT_EQ(water->config().startColor.r, 0);
    EXPECT_FLOAT_EQ(water->config().startColor.a, Particles::TINT_ALPHA);

    particles().createParticleBox("block_attack", gyrfal::Point{100, 200});
    auto attack = particles().systems().back();
    EXPECT_FLOAT_EQ(attack->emitterX(), 100);
    EXPECT_FLOAT_EQ(attack->config().startColor.g, 0.7f);
    // Both run out and go.
    frames(2);
    EXPECT_GT(water->numParticles(), 0);
    runFor(2);
    EXPECT_EQ(particles().tracked(), 0u);
    EXPECT_FALSE(water->parent());
}

TEST_F(BonusParticlesTest, WithoutAStartOnlyALineIsWritten) {
    particles().createParticleBox("block_fire", std::nullopt);
    EXPECT_EQ(particles().tracked(), 0u);
    // The request is counted even though no system was made for it.
    EXPECT_EQ(particles().requested(), 1);
    EXPECT_TRUE(logged("Particles.createParticleBox() no start point for block_fire"));
}

TEST_F(BonusParticlesTest, AFlightTrailsToItsTargetAndGoesAndRemoveAllClearsFlightsMidWay) {
    particles().createParticleBox("block_defense", gyrfal::Point{300, 400}, gyrfal::Point{600, 700});
    auto flight = particles().systems().back();
    runFor(0.5);
    EXPECT_GT(flight->emitterX(), 300);
    EXPECT_LT(flight->emitterX(), 600);
    // Together with the half second already run, the flight and its trail have to be over within
    // about 2.6 s.
    ASSERT_TRUE(runUntil([&] { return particles().tracked() == 0; }, 2.1));
    EXPECT_FALSE(flight->parent());

    particles().createParticleBox("block_uni", gyrfal::Point{300, 400}, gyrfal::Point{600, 700});
    flight = particles().systems().back();
    // Short enough to leave the flight under way, so that removeAll has a moving system to clear.
    runFor(0.3);
    particles().removeAll();
    EXPECT_EQ(particles().tracked(), 0u);
    EXPECT_FALSE(flight->parent());
    const float x = flight->emitterX();
    // A movement still running would shift the emitter during this second, so an unchanged x shows
    // that it was cancelled along with the system.
    runFor(1);
    EXPECT_FLOAT_EQ(flight->emitterX(), x);  // its flight went with it
}

TEST_F(BonusParticlesTest, BonusSendsABurstFromACellToTheBattleScreensPointForItsKind) {
    fillBoard({"FWEVFW", "WEVFWE", "EVFWEV", "VFWEVF", "FWEVFW", "WEVFWE"});
    // The host double answers with this point, which becomes the target of the flight.
    host->manaPoint = gyrfal::Point{60, 690};
    Bonus::instance().showParticle(cellAt(2, 3));  // water
    EXPECT_EQ(host->pointKinds, std::vector<std::string>{"AssetPuzzleBoxBlue"});
    ASSERT_EQ(particles().tracked(), 1u);
    auto burst = particles().systems().back();
    // Column 3 gives 299 + 213 + 36 = 548, and row 2 gives 328 + 142 + 36 = 506.
    EXPECT_FLOAT_EQ(burst->emitterX(), 299 + 3 * 71 + 36);
    EXPECT_FLOAT_EQ(burst->emitterY(), 328 + 2 * 71 + 36);
    runFor(0.99);
    EXPECT_EQ(particles().tracked(), 1u);
    ASSERT_TRUE(runUntil([&] { return particles().tracked() == 0; }, 1.1));
    // The handle still shows where the emitter stopped after the system left the list: at the
    // target's x.
    EXPECT_NEAR(burst->emitterX(), 60, 0.01);

    // The board's teardown asks Bonus to clear them.
    host->manaPoint.reset();
    Bonus::instance().showParticle(cellAt(0, 3));  // evil, in place
    EXPECT_EQ(particles().tracked(), 1u);
    Bonus::instance().removeAll();
    EXPECT_EQ(particles().tracked(), 0u);
    EXPECT_EQ(Bonus::getIDBlock("AssetPuzzleBoxFreez"), "block_freez");
    // An unknown kind gives no id at all, not an empty one.
    EXPECT_EQ(Bonus::getIDBlock(""), std::nullopt);
}

}  // namespace
