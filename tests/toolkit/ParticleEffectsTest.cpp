// The particle effects: flight and spiral lengths in frames, one puff a frame, burst and
// explosion systems with their settings, and the sound ids each effect asks for.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitEnv.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "gyrfal/ParticleSystem.h"
#include "particles/ParticleMagic.h"
#include "particles/Particles.h"
#include "runtime/Embedded.h"

namespace {

// Collects every particle system that appears on the stage, in the order of arrival and with the
// frame number, so the tests can count and inspect effects that otherwise remove themselves.
class ParticleEffectsTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The flag has to be set before the base SetUp, which is where it takes effect.
        loadAtlases = false;
        ToolkitTest::SetUp();
        HalcyardGameFrameworkDepositaryManager::instance().add<ParticleMagic>("ParticleMagic");
        // The registered particle class is given a few frames to become available; the assertion
        // below stops a test from running without it.
        frames(3);
        ASSERT_TRUE(HalcyardGameFrameworkDepositaryManager::instance().getParticle(ParticleMagic::NAME));
        stage()->addEventListener(gyrfal::events::Added, [this](runtime::Event& e) {
            if (auto* s = dynamic_cast<gyrfal::ParticleSystem*>(e.target())) {
                // These are strong references, so a system stays inspectable after leaving the
                // stage. The two vectors grow together, and index i in both means the same system.
                systems.push_back(std::static_pointer_cast<gyrfal::ParticleSystem>(s->shared_from_this()));
                addedAtFrame.push_back(app->frameCount());
            }
        });
    }
    // Frames until `done` turns true (at most `limit`); the count.
    int framesUntil(const bool& done, int limit = 200) {
        int n = 0;
        while (!done && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    std::vector<std::shared_ptr<gyrfal::ParticleSystem>> systems;
    std::vector<long> addedAtFrame;
};

TEST_F(ParticleEffectsTest, AFlightLastsFourHundredthsOfAFramePerPixelWithOnePuffAFrame) {
    struct Case {
        gyrfal::Point from, to;
        int frames;
    };
    // At 0.04 frames a pixel, 600 pixels take 24 frames and 300 take 12. The third flight is
    // diagonal, and hypot(360, 480) is 600 again, so the length must be the straight distance and
    // not the sum of both axes.
    for (const auto& c : {Case{{0, 0}, {600, 0}, 24}, Case{{100, 100}, {100, 400}, 12}, Case{{0, 0}, {360, 480}, 24}}) {
        systems.clear();
        addedAtFrame.clear();
        EXPECT_DOUBLE_EQ(ParticleMagic::flightFrames(c.from, c.to), c.frames);
        bool done = false;
        ParticleMagic::movedMagic(c.from, c.to, 0xff7b02, [&] { done = true; });
        EXPECT_EQ(framesUntil(done), c.frames);
        ASSERT_EQ(systems.size(), static_cast<std::size_t>(c.frames));
        // Consecutive frame numbers rule out two puffs in one frame followed by a gap, which the
        // total count alone would let through.
        for (std::size_t i = 1; i < addedAtFrame.size(); ++i) EXPECT_EQ(addedAtFrame[i], addedAtFrame[i - 1] + 1);
        // The last puff stands at the end point; each is one particle of the flight's colour.
        EXPECT_NEAR(systems.back()->emitterX(), c.to.x, 1e-3);
        EXPECT_NEAR(systems.back()->emitterY(), c.to.y, 1e-3);
        EXPECT_EQ(systems.back()->capacity(), 1);
        EXPECT_EQ(systems.back()->numParticles(), 1);  // a puff emits its particle on its first frame
        EXPECT_NEAR(systems.back()->config().startColor.r, 1, 1e-6);
        EXPECT_NEAR(systems.back()->config().endColor.a, 0.5, 1e-6);
    }
    EXPECT_TRUE(logHas("movedMagic_ff7b02"));
}

TEST_F(ParticleEffectsTest, AMedalSpiralLastsFifteenFramesClosingFromNinetyPixels) {
    bool done = false;
    const gyrfal::Point centre{500, 400};
    ParticleMagic::medal(centre, 0xffcc00, [&] { done = true; });
    EXPECT_EQ(framesUntil(done), 15);
    ASSERT_EQ(systems.size(), 15u);
    double lastAngle = 0;
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const double dx = systems[i]->emitterX() - centre.x, dy = systems[i]->emitterY() - centre.y;
        // The radius shrinks by 6 pixels a frame: 84 for the first puff, and 90 - 6 * 15 = 0 for
        // the last, which sits on the centre.
        EXPECT_NEAR(std::hypot(dx, dy), 90.0 - 6.0 * (i + 1), 1e-3) << i;
        // The arguments are dx, dy and not the usual dy, dx, so the angle is measured from the y
        // axis.
        const double angle = std::atan2(dx, dy) * 180 / M_PI;
        // The first puff has no predecessor, and the last lies on the centre, where an angle has
        // no meaning.
        if (i > 0 && i < 14) {
            // Adding 720 keeps the difference positive across the jump at 180 degrees: from 160 to
            // -160 gives -320 + 720 = 400, and the remainder by 360 is 40.
            double step = std::fmod(angle - lastAngle + 720, 360);
            EXPECT_NEAR(step, 40, 1e-2) << i;
        }
        lastAngle = angle;
    }
    EXPECT_TRUE(logHas("SOUND_MANAGER.soundPlay(id) medal"));
}

TEST_F(ParticleEffectsTest, BurstsAndTheExplosionMakeTheirSystemsInOrder) {
    ParticleMagic::magicEffect({200, 300}, 0x60b1ee);
    // No frame is run before this check: the system must be on the stage as soon as the call
    // returns.
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->capacity(), 25);
    EXPECT_NEAR(systems[0]->config().angle, M_PI / 2, 1e-6);
    EXPECT_EQ(systems[0]->config().sourceVarianceY, 100);
    EXPECT_TRUE(logHas("magicEffect_60b1ee"));

    systems.clear();
    clearLog();
    ParticleMagic::removeBlockEffect({10, 20}, 0);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->capacity(), 5);
    EXPECT_NEAR(systems[0]->config().angleVariance, 2 * M_PI, 1e-5);
    auto lines = env->lines();
    auto at = [&](const std::string& s) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(s) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    // A missing line yields -1, and any found index would be greater than that, so the order below
    // means something only once this line is known to exist.
    ASSERT_GE(at("soundPlay(id) removeBlock"), 0);
    // Colour 0 becomes the suffix 0. The trailing space in the searched text keeps a longer id
    // that starts with magic_0 from matching.
    EXPECT_GT(at("soundPlay(id) magic_0 "), at("soundPlay(id) removeBlock"));

    systems.clear();
    ParticleMagic::boom({300, 300}, {{1, 1}, {2, 2}, {3, 3}}, 0xff3300);
    // One system for the centre comes first, then one for each listed point in list order; the
    // points' x values 1, 2, 3 make that order visible. An empty list leaves only the centre.
    ASSERT_EQ(systems.size(), 4u);
    EXPECT_EQ(systems[0]->capacity(), 3);
    EXPECT_EQ(systems[0]->config().speed, 280);
    EXPECT_NEAR(systems[0]->config().endColor.a, 1, 1e-6);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(systems[i]->capacity(), 5);
        EXPECT_EQ(systems[i]->emitterX(), i);
    }
    systems.clear();
    ParticleMagic::boom({300, 300}, {}, 0xff3300);
    EXPECT_EQ(systems.size(), 1u);
}

TEST_F(ParticleEffectsTest, SystemsLeaveOnceTheyHaveRunOut) {
    ParticleMagic::removeBlockEffect({10, 20}, 0x45d000);
    ASSERT_EQ(systems.size(), 1u);
    // The fixture's own strong reference would keep the system alive, so only a weak one is held
    // while the frames run.
    std::weak_ptr<gyrfal::ParticleSystem> weak = systems[0];
    systems.clear();
    frames(240);
    EXPECT_TRUE(weak.expired() || weak.lock()->disposed());
    EXPECT_EQ(stage()->numChildren(), 0);
}

TEST_F(ParticleEffectsTest, TheQuietOperationsChangeNothing) {
    bool called = false;
    ParticleMagic::magic({1, 1}, 0xff7b02);
    ParticleMagic::color(stage(), 0xff7b02, 0.5, [&] { called = true; });
    frames(60);
    EXPECT_TRUE(systems.empty());
    // The callback is never called, so code that waits for color() to finish would wait forever.
    EXPECT_FALSE(called);
    Particles::instance().removeAll();
    EXPECT_EQ(Particles::instance().tracked(), 0u);
}

TEST(ParticleColourTest, HexTextWithoutLeadingZeros) {
    EXPECT_EQ(ParticleMagic::hexColor(0xFF7B02), "ff7b02");
    EXPECT_EQ(ParticleMagic::hexColor(0), "0");
    // Leading zeros are dropped, so 0x00CCCC gives four digits. Sound ids such as magic_0 carry
    // colours in this form and must be spelled the same way.
    EXPECT_EQ(ParticleMagic::hexColor(0x00CCCC), "cccc");
}

}  // namespace
