// A whole scene through the real GL renderer offscreen: images, a clip, texts in three
// alignments, a grey button and a particle burst, checked where they must show.
#include "platform/render/TestFont.h"
#include "platform/render/GlFixture.h"

#include <random>

#include "gyrfal/Button.h"
#include "gyrfal/ColorMatrixFilter.h"
#include "gyrfal/Image.h"
#include "gyrfal/MovieClip.h"
#include "gyrfal/Painter.h"
#include "gyrfal/ParticleSystem.h"
#include "gyrfal/Quad.h"
#include "gyrfal/Stage.h"
#include "gyrfal/TextField.h"

using namespace gyrfal;

namespace {

const std::string kFont = testfont::path();

std::shared_ptr<Texture> solidTexture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool round = false) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const bool inside = !round || dx * dx + dy * dy <= 0.25f;
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = inside ? 255 : 0;
        }
    return Texture::fromPixels(w, h, std::move(px));
}

class ScenePictureTest : public testgl::GlFixture {
protected:
    void SetUp() override {
        open(1024, 768);
        renderer->setKeepPixels(false);
        shared = std::shared_ptr<GlRenderer>(renderer.release());
    }
    void TearDown() override {
        stage.reset();
        shared.reset();
        testgl::GlFixture::TearDown();
    }
    void draw() {
        Painter painter(shared, 0);
        painter.setFonts(&fonts);
        auto f = fitDesign(backend->drawableWidth(), backend->drawableHeight());
        fonts.setContentScale(f.scale);
        shared->beginFrame(f);
        stage->render(painter);
        shared->endFrame();
    }
    // Columns of a design rectangle that hold a pixel close to white.
    std::pair<int, int> whiteColumns(int x0, int y0, int w, int h) const {
        int lo = 1 << 30, hi = -1;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                auto p = pixel(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        return {lo, hi};
    }

    std::shared_ptr<GlRenderer> shared;
    std::shared_ptr<Stage> stage = Stage::create();
    FontRegistry fonts;
};

}  // namespace

TEST_F(ScenePictureTest, EverythingThatMustShowShows) {
    if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
    ASSERT_TRUE(fonts.registerFontFile("MorrisModernC Regular", kFont));

    stage->addChild(Quad::create(1024, 768, 0x203040));
    // Two sub-textures of one atlas, as the game's art comes.
    auto atlas = solidTexture(64, 32, 255, 255, 255);
    auto red = solidTexture(100, 100, 230, 40, 40);
    auto ball = solidTexture(100, 100, 40, 90, 230, true);
    auto a = Image::create(red);
    a->setPosition(40, 40);
    stage->addChild(a);
    auto b = Image::create(ball);
    b->setPosition(180, 40);
    b->setScale(1.5f);
    stage->addChild(b);
    auto sub = Image::create(Texture::fromTexture(atlas, {0, 0, 32, 32}));
    sub->setPosition(420, 40);
    sub->setScale(3);
    stage->addChild(sub);

    auto clip = MovieClip::create({solidTexture(80, 80, 255, 0, 0), solidTexture(80, 80, 0, 200, 0),
                                   solidTexture(80, 80, 0, 0, 255)},
                                  12);
    clip->setCurrentFrame(1);
    clip->setPosition(600, 50);
    stage->addChild(clip);

    const HAlign aligns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    const char* words[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto t = TextField::create(600, 60, words[i], "MorrisModernC Regular", 36, 0xFFFFFF, i == 1);
        t->setHAlign(aligns[i]);
        t->setPosition(200, 260 + 70.0f * i);
        auto box = Quad::create(600, 60, 0x304860);
        box->setPosition(200, 260 + 70.0f * i);
        stage->addChild(box);
        stage->addChild(t);
    }

    // A yellow button with a text-field label, greyed by saturation 0 as the shops do.
    auto button = Button::create(solidTexture(200, 70, 250, 210, 20));
    ASSERT_TRUE(button);
    auto label = TextField::create(200, 70, "buy", "MorrisModernC Regular", 30, 0x102080);
    label->setUpperCase(true);
    button->setLabel(label);
    auto grey = ColorMatrixFilter::create();
    grey->adjustSaturation(-1);
    button->setFilter(grey);
    button->setPosition(60, 560);
    stage->addChild(button);

    auto engine = std::make_shared<std::mt19937>(42);
    ParticleConfig c;
    c.maxParticles = 150;
    c.lifespan = 0.8f;
    c.speed = 160;
    c.speedVariance = 60;
    c.angleVariance = 6.283f;
    c.startSize = 24;
    c.endSize = 8;
    c.startColor = {1, 0.55f, 0.1f, 1};
    c.endColor = {1, 0.2f, 0, 0.3f};
    c.blendSource = 770;
    c.blendDestination = 1;
    auto burst = ParticleSystem::create(c, solidTexture(16, 16, 255, 255, 255, true),
                                        [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); });
    burst->setEmitterX(800);
    burst->setEmitterY(600);
    burst->start(0.3);
    stage->addChild(burst);
    for (int i = 0; i < 12; ++i) burst->advanceTime(1.0 / 60);

    draw();
    read();
    save("scene.png");
    EXPECT_LE(shared->drawCalls(), 40);

    testgl::expectNear(pixel(90, 90), {230, 40, 40});
    testgl::expectNear(pixel(255, 115), {40, 90, 230});   // centre of the scaled ball
    testgl::expectNear(pixel(184, 44), {32, 48, 64});     // its transparent corner
    testgl::expectNear(pixel(460, 80), {255, 255, 255});
    testgl::expectNear(pixel(640, 90), {0, 200, 0});      // the clip shows its second frame

    // Texts: the white glyphs sit in the left, middle and right of their boxes.
    auto [l0, l1] = whiteColumns(200, 270, 600, 40);
    auto [c0, c1] = whiteColumns(200, 340, 600, 40);
    auto [r0, r1] = whiteColumns(200, 410, 600, 40);
    ASSERT_GE(l1, 0);
    ASSERT_GE(c1, 0);
    ASSERT_GE(r1, 0);
    EXPECT_LT(l0, 212);
    EXPECT_LT(l1, 320);
    EXPECT_NEAR((c0 + c1) / 2.0, 500, 6);
    EXPECT_GT(r1, 788);
    EXPECT_GT(r0, 680);

    // The button is grey: its skin and its label lose their colour.
    auto skin = pixel(70, 570);
    EXPECT_NEAR(skin.r, skin.g, 2);
    EXPECT_NEAR(skin.g, skin.b, 2);
    EXPECT_GT(skin.r, 150);
    int darkLabel = 0;
    for (int y = 575; y < 615; ++y)
        for (int x = 100; x < 220; ++x) {
            auto p = pixel(x, y);
            EXPECT_NEAR(p.r, p.b, 3);
            if (p.r < 100) ++darkLabel;
        }
    EXPECT_GT(darkLabel, 50);

    // The burst lights up around its emitter, orange, brighter than the background.
    int lit = 0;
    for (int y = 500; y < 700; ++y)
        for (int x = 700; x < 900; ++x) {
            auto p = pixel(x, y);
            if (p.r > 200 && p.r > p.b + 60) ++lit;
        }
    EXPECT_GT(lit, 500);

    // A text shown a frame later adds its glyphs to the page already on the GPU; the earlier
    // texts keep theirs.
    auto later = TextField::create(400, 50, "Quietly joking", "MorrisModernC Regular", 30, 0xFFFFFF);
    later->setPosition(400, 690);
    stage->addChild(later);
    draw();
    read();
    save("scene-later.png");
    auto [q0, q1] = whiteColumns(400, 695, 400, 40);
    EXPECT_GE(q1, 0);
    EXPECT_NEAR((q0 + q1) / 2.0, 600, 8);
    auto [l2, l3] = whiteColumns(200, 270, 600, 40);
    EXPECT_EQ(l2, l0);
    EXPECT_EQ(l3, l1);
}
