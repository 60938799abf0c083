// Text fields and particle systems as display objects, drawn through the recording renderer.
#include "platform/render/TestFont.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "gyrfal/ColorMatrixFilter.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Painter.h"
#include "gyrfal/ParticleSystem.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/Stage.h"
#include "gyrfal/TextField.h"

using namespace gyrfal;

namespace {

// Puts text fields and particle systems on a stage, renders them into a recorder and checks the
// quads, blend modes and draw calls that come out. The fixture holds the renderer, stage and font
// registry; a test adds children to the stage, calls draw() and reads the renderer, which holds
// the quads of the latest frame only. Text tests that need a real font skip when kFont is empty.
// Particle tests take their random numbers from fixed seeds, so that a run repeats.
const std::string kFont = testfont::path();

// The 64 bytes are 4 x 4 texels of four channels, all 255: opaque white.
std::shared_ptr<Texture> dot() { return Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)); }

// The engine sits behind a shared pointer so that copies of the returned callable go on in one
// sequence instead of each replaying it from the seed.
ParticleEmitter::Random seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

ParticleConfig puff() {
    ParticleConfig c;
    c.maxParticles = 5;
    c.lifespan = 0.3f;
    c.speed = 25;
    c.speedVariance = 10;
    c.angleVariance = 6.283f;
    // These two factors have to arrive in the recorded quads as BlendMode::Add; the clock test
    // checks that.
    c.blendSource = 770;
    c.blendDestination = 1;
    return c;
}

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<RecordingRenderer>();
        stage = Stage::create();
        fonts.setLog([this](const std::string& l) { logs.push_back(l); });
    }
    // The fonts must be set before the stage renders. The content scale is not touched here, so a
    // test that wants another one sets it on the registry itself.
    void draw() {
        Painter painter(renderer, 0);
        painter.setFonts(&fonts);
        renderer->beginFrame(fitDesign(1024, 768));
        stage->render(painter);
        renderer->endFrame();
    }
    std::shared_ptr<RecordingRenderer> renderer;
    std::shared_ptr<Stage> stage;
    FontRegistry fonts;
    std::vector<std::string> logs;
};

}  // namespace

TEST_F(TreeTest, TextFieldsDrawTheirGlyphsAndShareOneDrawCall) {
    if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
    ASSERT_TRUE(fonts.registerFontFile("Sans", kFont));
    auto a = TextField::create(200, 40, "Attack", "Sans", 20, 0xFF0000, true);
    auto b = TextField::create(200, 40, "life 12", "Sans", 16, 0x00FF00);
    b->setY(100);
    b->setUpperCase(true);
    stage->addChild(a);
    stage->addChild(b);
    draw();
    // "life 12" has a space: six glyph quads.
    ASSERT_EQ(renderer->quads().size(), 6u + 6u);
    // Colour is kept per corner, so a red and a green text need not split the batch.
    EXPECT_EQ(renderer->drawCalls(), 1);
    // Quads come in child order: the first belongs to a, the last to b, which is why its y is 100
    // or more.
    const auto& first = renderer->quads()[0];
    EXPECT_FLOAT_EQ(first.corners[0].r, 1);
    EXPECT_FLOAT_EQ(first.corners[0].g, 0);
    const auto& last = renderer->quads().back();
    EXPECT_GE(last.corners[0].y, 100);
    EXPECT_FLOAT_EQ(last.corners[0].g, 1);
    EXPECT_EQ(b->text(), "life 12");  // upper-case mode changes the look, not the text

    a->setText("Hit");
    draw();
    EXPECT_EQ(renderer->quads().size(), 3u + 6u);
    a->setText("");
    draw();
    EXPECT_EQ(renderer->quads().size(), 6u);
    // The bounds come from the size of the field, not from its glyphs, so an empty text still
    // measures 200.
    EXPECT_FLOAT_EQ(a->getBounds(stage.get()).width, 200);
}

TEST_F(TreeTest, ANewContentScaleStartsTheGlyphsAfreshAndTextsFollow) {
    if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
    ASSERT_TRUE(fonts.registerFontFile("Sans", kFont));
    auto t = TextField::create(300, 60, "Resize", "Sans", 24);
    stage->addChild(t);
    draw();
    const float before = renderer->quads()[0].corners[1].u - renderer->quads()[0].corners[0].u;
    // The text itself is not touched between the two draws, so the second one shows that a field
    // notices the new generation and fetches its glyphs again.
    const int generation = fonts.glyphs().generation();
    fonts.setContentScale(2);
    EXPECT_GT(fonts.glyphs().generation(), generation);
    draw();
    ASSERT_EQ(renderer->quads().size(), 6u);
    const float after = renderer->quads()[0].corners[1].u - renderer->quads()[0].corners[0].u;
    EXPECT_NEAR(after / before, 2, 0.3);  // twice the texels for the same glyph
    EXPECT_EQ(fonts.glyphs().pages(), 1);
    EXPECT_EQ(renderer->textures().size(), 1u);  // the old page's texture went with it
}

TEST_F(TreeTest, GlyphsLandOnWholeDrawablePixels) {
    if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
    ASSERT_TRUE(fonts.registerFontFile("Sans", kFont));
    fonts.setContentScale(1.5f);
    auto t = TextField::create(300, 60, "Sharp", "Sans", 21);
    // With the holder's 0.25 the field starts at x 201.55, which is 302.325 drawable pixels, and y
    // 77.7 gives 116.55. Neither is whole, so the glyphs pass only if they are rounded after the
    // parent's offset is applied.
    t->setPosition(201.3f, 77.7f);
    auto holder = Sprite::create();
    holder->setX(0.25f);
    holder->addChild(t);
    stage->addChild(holder);
    draw();
    ASSERT_FALSE(renderer->quads().empty());
    for (const auto& q : renderer->quads())
        for (const auto& v : q.corners) {
            EXPECT_NEAR(v.x * 1.5f, std::round(v.x * 1.5f), 1e-3);
            EXPECT_NEAR(v.y * 1.5f, std::round(v.y * 1.5f), 1e-3);
        }
    EXPECT_NEAR(t->x(), 201.3f, 1e-6);  // the field itself does not move
}

TEST_F(TreeTest, TextWithoutFontsDrawsNothing) {
    auto t = TextField::create(100, 30, "nothing", "Missing");
    stage->addChild(t);
    draw();
    EXPECT_TRUE(renderer->quads().empty());
    // One draw with a font name that was never registered leaves one message.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(TreeTest, ParticleSystemRunsOnTheClockAndCompletesOnce) {
    auto juggler = Juggler::create();
    auto ps = ParticleSystem::create(puff(), dot(), seeded(1));
    ASSERT_TRUE(ps);
    ps->setEmitterX(300);
    ps->setEmitterY(200);
    int completes = 0;
    ps->addEventListener(events::Complete, [&](runtime::Event&) { ++completes; });
    ps->start(0.15);
    juggler->add(ps);
    stage->addChild(ps);
    juggler->advanceTime(1.0 / 60);  // added during no advance: starts at once
    int most = 0;
    // With the step above this makes 61 steps, a little over one second. Emission stops after 0.15
    // s and a particle lives 0.3 s, so the system is empty at about 0.45 s; the remaining frames
    // would show a second Complete.
    for (int i = 0; i < 60; ++i) {
        juggler->advanceTime(1.0 / 60);
        draw();
        // The recording starts anew with each frame, so the peak is gathered as the loop runs.
        most = std::max(most, static_cast<int>(renderer->quads().size()));
        for (const auto& q : renderer->quads()) EXPECT_EQ(q.blend, BlendMode::Add);
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ps->numParticles(), 0);
    // Without a texture create() returns null.
    EXPECT_FALSE(ParticleSystem::create(puff(), nullptr, seeded(1)));
}

TEST_F(TreeTest, HundredsOfShortSystemsShareOneBatchAndRemoveThemselves) {
    auto juggler = Juggler::create();
    auto texture = dot();
    // Weak pointers, so that the test keeps no system alive and expired() shows that the stage,
    // the juggler and the listeners all let go.
    std::vector<std::weak_ptr<ParticleSystem>> made;
    for (int i = 0; i < 300; ++i) {
        auto ps = ParticleSystem::create(puff(), texture, seeded(static_cast<unsigned>(i)));
        // Spreads the emitters over the stage: i = 299 gives x 897 and y 2093 % 768 = 557.
        ps->setEmitterX(static_cast<float>(i * 3 % 1024));
        ps->setEmitterY(static_cast<float>(i * 7 % 768));
        // Self-disposal as a game's depositary does it: off the clock, cleared, removed, disposed.
        std::weak_ptr<ParticleSystem> weak = ps;
        std::weak_ptr<Juggler> wj = juggler;
        // The system owns this listener, so capturing it strongly would make a cycle and it would
        // never expire.
        ps->addEventListener(events::Complete, [weak, wj](runtime::Event&) {
            // Holds the system alive to the end of the callback, while the juggler and the stage
            // drop it.
            auto self = weak.lock();
            if (!self) return;
            self->removeEventListeners(events::Complete);
            if (auto j = wj.lock()) j->remove(self.get());
            self->clear();
            self->removeFromParent(true);
            self->dispose();
        });
        ps->start(0.1);
        juggler->add(ps);
        stage->addChild(ps);
        made.push_back(ps);
    }
    juggler->advanceTime(1.0 / 60);
    juggler->advanceTime(1.0 / 60);
    draw();
    EXPECT_GE(renderer->quads().size(), 300u);
    // One texture and one blend mode for 300 systems, so their quads fit a single batch.
    EXPECT_EQ(renderer->drawCalls(), 1);
    for (int i = 0; i < 60; ++i) juggler->advanceTime(1.0 / 60);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(juggler->numObjects(), 0u);
    for (auto& w : made) EXPECT_TRUE(w.expired());
    draw();
    EXPECT_TRUE(renderer->quads().empty());
}

// Missing data and text that is no picture both give null, so callers must check the result.
TEST(ParticleSystemTexture, ComesFromTheConfigurationOrNotAtAll) {
    ParticleConfig c;
    std::string error;
    EXPECT_FALSE(ParticleSystem::embeddedTexture(c, error));
    EXPECT_FALSE(error.empty());
    // A 1 x 1 PNG, base64.
    c.textureData =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    auto t = ParticleSystem::embeddedTexture(c, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 1);
    c.textureData = "garbage!";
    EXPECT_FALSE(ParticleSystem::embeddedTexture(c, error));
}

TEST_F(TreeTest, AGivenBlendModeAndFilterReachTheParticles) {
    auto ps = ParticleSystem::create(puff(), dot(), seeded(2));
    // The factors in puff() alone would give Add; the mode set here has to win.
    ps->setBlendMode(BlendMode::Normal);
    auto filter = ColorMatrixFilter::create();
    filter->setSaturation(0);
    ps->setFilter(filter);
    ps->start(0.1);
    stage->addChild(ps);
    ps->advanceTime(1.0 / 60);
    draw();
    ASSERT_FALSE(renderer->quads().empty());
    EXPECT_EQ(renderer->quads()[0].blend, BlendMode::Normal);
    EXPECT_TRUE(renderer->quads()[0].filter.has_value());
    ps->dispose();
    // Advancing after dispose() must bring no particles back.
    ps->advanceTime(1.0 / 60);
    draw();
    EXPECT_TRUE(renderer->quads().empty());
    EXPECT_TRUE(ps->animationFinished());
}
