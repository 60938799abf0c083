// The GL renderer on a real (offscreen) context: batching, blending, filter, letterbox, loss.
#include "platform/render/GlFixture.h"

#include <GLES3/gl3.h>

#include "runtime/DebugLog.h"

using gyrfal::BlendMode;
using gyrfal::ColorMatrix;
using testgl::quad;
using testgl::Rgba;

namespace {

// Five numbers make a row. The first three rows are equal, so red, green and blue come out the
// same, and the last row passes alpha through. Pure red gives 0.299 * 255 = 76 in all three
// channels.
ColorMatrix grey() {
    // Saturation 0 with the usual luminance weights.
    const float r = 0.299f, g = 0.587f, b = 0.114f;
    ColorMatrix m;
    m.m = {r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0};
    return m;
}

class GlRendererTest : public testgl::GlFixture {};

}  // namespace

TEST_F(GlRendererTest, ConsecutiveQuadsShareADrawCallUntilTextureBlendOrFilterChanges) {
    auto a = testgl::solid(4, 4, 255, 0, 0);
    gyrfal::TextureId t1 = renderer->createTexture(4, 4, a.data());
    gyrfal::TextureId t2 = renderer->createTexture(4, 4, a.data());
    ASSERT_NE(t1, 0u);
    ASSERT_NE(t2, 0u);
    // The ids must differ although the pixels are the same, or the "texture change" case would
    // change nothing.
    ASSERT_NE(t1, t2);
    struct Step {
        gyrfal::TextureId texture;
        BlendMode blend;
        std::optional<ColorMatrix> filter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int calls;
    };
    const ColorMatrix g = grey();
    ColorMatrix other = grey();
    // One coefficient is enough to make this matrix differ from g, which the "different filters"
    // case relies on.
    other.m[0] = 1;
    // Quads are expected to keep their order and merge only with the one just before: t1, t2, t1
    // costs three calls, not two. Filters are compared by value, so two separate copies of g still
    // share a call.
    const std::vector<Case> cases = {
        {"same texture", {{t1, BlendMode::Normal, {}}, {t1, BlendMode::Normal, {}}, {t1, BlendMode::Normal, {}}}, 1},
        {"texture change", {{t1, BlendMode::Normal, {}}, {t2, BlendMode::Normal, {}}, {t1, BlendMode::Normal, {}}}, 3},
        {"blend change", {{t1, BlendMode::Normal, {}}, {t1, BlendMode::Add, {}}, {t1, BlendMode::Add, {}}}, 2},
        {"equal filters merge", {{t1, BlendMode::Normal, g}, {t1, BlendMode::Normal, g}}, 1},
        {"filter on and off", {{t1, BlendMode::Normal, {}}, {t1, BlendMode::Normal, g}, {t1, BlendMode::Normal, {}}}, 3},
        {"different filters", {{t1, BlendMode::Normal, g}, {t1, BlendMode::Normal, other}}, 2},
        {"untextured quads", {{0, BlendMode::Normal, {}}, {0, BlendMode::Normal, {}}}, 1},
        {"empty frame", {}, 0},
    };
    for (const auto& c : cases) {
        renderer->beginFrame(frame());
        for (const auto& s : c.steps) quad(*renderer, 10, 10, 50, 50, s.texture, {1, 1, 1, 1}, s.blend, s.filter);
        renderer->endFrame();
        // Both counters cover a single frame. The empty case at the end expects 0 right after a
        // frame that made one call, so counts carried over from an earlier frame would show here.
        EXPECT_EQ(renderer->drawCalls(), c.calls) << c.name;
        EXPECT_EQ(renderer->quads(), static_cast<int>(c.steps.size())) << c.name;
    }
}

TEST_F(GlRendererTest, ManyQuadsOverflowTheBufferIntoFewCallsAndAllShow) {
    renderer->beginFrame(frame());
    // The quads sweep the columns 0 to 999 ten times over, each one unit wide and the full 768
    // high, with texture 0 so that the tint alone gives the colour. All share the same state, so
    // nothing but a full buffer has a reason to split the batch.
    for (int i = 0; i < 10000; ++i) quad(*renderer, static_cast<float>(i % 1000), 0, 1, 768, 0, {0, 1, 0, 1});
    renderer->endFrame();
    // Three calls for 10000 quads means that one call must be able to carry at least 3334 of them.
    EXPECT_LE(renderer->drawCalls(), 3);
    read();
    testgl::expectNear(at(500, 400), {0, 255, 0});
}

TEST_F(GlRendererTest, BlendsPremultipliedNormalAndAdditive) {
    auto white = testgl::solid(2, 2, 255, 255, 255);
    auto half = testgl::solid(2, 2, 255, 0, 0, 128);  // straight red at half alpha
    gyrfal::TextureId tw = renderer->createTexture(2, 2, white.data());
    gyrfal::TextureId th = renderer->createTexture(2, 2, half.data());
    renderer->beginFrame(frame(0, 0, 1));
    quad(*renderer, 0, 0, 200, 200, th);                                         // red 50% over blue
    quad(*renderer, 300, 0, 200, 200, tw, {1, 0, 0, 1});                          // opaque red
    quad(*renderer, 300, 0, 200, 200, tw, {0, 1, 0, 1}, BlendMode::Add);          // + green
    // With premultiplied blending the tint's alpha must scale the colour as well. White at alpha 0
    // then becomes (0, 0, 0, 0) and leaves the blue as it was; unscaled, it would add full white.
    quad(*renderer, 600, 0, 200, 200, tw, {1, 1, 1, 0});                          // alpha 0 draws nothing
    quad(*renderer, 600, 300, 200, 200, tw, {1, 1, 1, 0.25f}, BlendMode::Add);    // quarter white added to blue
    renderer->endFrame();
    read();
    save("renderer-blend.png");
    // Red becomes 255 * 128 / 255 = 128, and the blue behind keeps 255 * 127 / 255 = 127.
    testgl::expectNear(at(100, 100), {128, 0, 127});
    // The opaque red quad has replaced the blue background first, so adding green gives pure
    // yellow with no blue left in it.
    testgl::expectNear(at(400, 100), {255, 255, 0});
    testgl::expectNear(at(700, 100), {0, 0, 255});
    // A quarter of white adds about 64 to red and green. Blue is already at 255 and stays clamped
    // there.
    testgl::expectNear(at(700, 400), {64, 64, 255});
}

TEST_F(GlRendererTest, ColourMatrixGreysButKeepsTransparency) {
    auto red = testgl::solid(2, 2, 255, 0, 0);
    auto clearRed = testgl::solid(2, 2, 255, 0, 0, 0);
    gyrfal::TextureId t = renderer->createTexture(2, 2, red.data());
    gyrfal::TextureId tc = renderer->createTexture(2, 2, clearRed.data());
    renderer->beginFrame(frame(0, 0, 1));
    quad(*renderer, 0, 0, 200, 200, t, {1, 1, 1, 1}, BlendMode::Normal, grey());
    // The matrix turns the hidden red into a grey, but its last row keeps alpha at 0. A filter
    // that lost the alpha would cover the blue background with that grey.
    quad(*renderer, 300, 0, 200, 200, tc, {1, 1, 1, 1}, BlendMode::Normal, grey());
    quad(*renderer, 600, 0, 200, 200, t, {1, 1, 1, 0.5f}, BlendMode::Normal, grey());
    renderer->endFrame();
    read();
    testgl::expectNear(at(100, 100), {76, 76, 76});
    testgl::expectNear(at(400, 100), {0, 0, 255});  // transparent stays transparent
    // The grey 76 is halved by the tint to 38, and half of the blue background, about 128, comes
    // on top in the blue channel.
    testgl::expectNear(at(700, 100), {38, 38, 38 + 128});
}

TEST_F(GlRendererTest, SampledTexturesAreNotFlipped) {
    // Top row red, bottom row green: the top of the quad must show red.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    gyrfal::TextureId t = renderer->createTexture(2, 2, px.data());
    renderer->beginFrame(frame());
    quad(*renderer, 0, 0, 1024, 768, t);
    renderer->endFrame();
    read();
    // Both points lie near the outer edges, far from the middle at 384 where the two rows may
    // blend into each other. Swapped colours would mean that the texture is upside down.
    testgl::expectNear(at(512, 20), {255, 0, 0});
    testgl::expectNear(at(512, 740), {0, 255, 0});
}

TEST_F(GlRendererTest, RefusesTexturesItCannotHold) {
    auto px = testgl::solid(1, 1, 0, 0, 0);
    EXPECT_EQ(renderer->createTexture(0, 4, px.data()), 0u);
    // One texel more than the limit must be refused by its size, so no pixel buffer that wide is
    // needed here.
    EXPECT_EQ(renderer->createTexture(renderer->maxTextureSize() + 1, 1, nullptr), 0u);
    EXPECT_NE(renderer->createTexture(1, 1, px.data()), 0u);
    // Unknown and destroyed ids draw as untextured quads instead of failing.
    gyrfal::TextureId t = renderer->createTexture(1, 1, px.data());
    renderer->destroyTexture(t);
    // Destroying the same id a second time must do no harm.
    renderer->destroyTexture(t);
    renderer->beginFrame(frame());
    // The frame is cleared to black, so blue at the end can only come from the tint of the quad
    // with the destroyed id.
    quad(*renderer, 0, 0, 1024, 768, t, {0, 0, 1, 1});
    renderer->endFrame();
    read();
    testgl::expectNear(at(10, 10), {0, 0, 255});
}

class GlLetterboxTest : public testgl::GlFixture {
protected:
    // This window is far wider than the 1024 x 768 design space, which puts the bars on the left
    // and right.
    void SetUp() override { open(400, 150); }
};

TEST_F(GlLetterboxTest, DesignSpaceIsCentredAndTheBarsStayBlack) {
    auto f = frame(1, 0, 0);
    // The smaller ratio wins: 150 / 768 is about 0.195 and 400 / 1024 about 0.39. The design space
    // is then 1024 * 0.195 = 200 pixels wide.
    EXPECT_FLOAT_EQ(f.scale, 150.0f / 768.0f);
    EXPECT_EQ(f.offsetX, 100.0f);  // (400 - 200) / 2
    EXPECT_EQ(f.offsetY, 0.0f);
    renderer->beginFrame(f);
    // In pixels the quad would run from about x = 2 to x = 393 and down to about y = 19. Without
    // clipping it would colour (50, 5) green, and it ends well above the row at 75.
    quad(*renderer, -500, 0, 2000, 100, 0, {0, 1, 0, 1});  // reaches into the bars
    renderer->endFrame();
    read();
    // The clear colour is red, so black at both sides shows that the clear is kept to the design
    // area as well. In the middle, row 75 shows the red clear and row 5 the green quad.
    testgl::expectNear(pixel(50, 75), {0, 0, 0});
    testgl::expectNear(pixel(350, 75), {0, 0, 0});
    testgl::expectNear(pixel(200, 75), {255, 0, 0});
    testgl::expectNear(pixel(200, 5), {0, 255, 0});
    testgl::expectNear(pixel(50, 5), {0, 0, 0});
}

TEST(FitDesign, LetterboxesEveryShape) {
    struct Case {
        int w, h;
        float scale, x, y;
    };
    // Offsets come out as whole pixels. For 1136 x 640 the height limits the scale to 0.8333, the
    // design is 853.33 wide, and half of the remaining 282.67 is 141.33, expected as 141. For 512
    // x 768 the width limits it: the design is 384 high, which leaves 192 above and below.
    const Case cases[] = {
        {1024, 768, 1, 0, 0}, {2048, 1536, 2, 0, 0}, {1136, 640, 640.0f / 768, 141, 0},
        {1024, 1024, 1, 0, 128}, {512, 768, 0.5f, 0, 192},
    };
    for (const auto& c : cases) {
        auto f = gyrfal::fitDesign(c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetX, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offsetY, c.y) << c.w << "x" << c.h;
    }
    // A window without any size must still give a frame description, with its width left at 0.
    auto none = gyrfal::fitDesign(0, 0);
    EXPECT_EQ(none.drawableWidth, 0);
}

TEST_F(GlRendererTest, TexturesComeBackAfterTheContextIsLost) {
    auto red = testgl::solid(2, 2, 255, 0, 0);
    // No rebuild function is set for this one, so it has to come back from the pixels that the
    // renderer keeps itself.
    gyrfal::TextureId kept = renderer->createTexture(2, 2, red.data());
    gyrfal::TextureId rebuilt = renderer->createTexture(2, 2, red.data());
    int rebuilds = 0;
    // The function delivers green although the texture was made red, so the final picture tells
    // whether the rebuilt pixels or the old ones were used. It captures the counter by reference,
    // which therefore has to outlive the renderer's use of the function.
    renderer->setRebuild(rebuilt, [&](std::vector<std::uint8_t>& rgba, int& w, int& h) {
        ++rebuilds;
        rgba = testgl::solid(2, 2, 0, 255, 0);
        w = h = 2;
        return true;
    });
    gyrfal::TextureId failing = renderer->createTexture(2, 2, red.data());
    // A rebuild that returns false must not stop the restoring of the other textures. This texture
    // keeps its id but comes back empty.
    renderer->setRebuild(failing, [](std::vector<std::uint8_t>&, int&, int&) { return false; });

    // The renderer is told of the loss by hand, before the backend changes its context. From here
    // until contextRestored() succeeds it is not ready.
    renderer->contextLost();
    EXPECT_FALSE(renderer->ready());
    // Drawing while lost does nothing and does not fail.
    renderer->beginFrame(frame());
    quad(*renderer, 0, 0, 100, 100, kept);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCalls(), 0);

    std::string error;
    // The new context must exist before contextRestored(), which creates GL objects in it. The
    // backend queues the loss and the restoration as two events in that order, and the test passes
    // the news on to the renderer itself.
    ASSERT_TRUE(backend->recreateContext(error)) << error;
    std::vector<runtime::BackendEvent> events;
    backend->pollEvents(events);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, runtime::BackendEvent::Kind::ContextLost);
    EXPECT_EQ(events[1].kind, runtime::BackendEvent::Kind::ContextRestored);
    ASSERT_TRUE(renderer->contextRestored(error)) << error;
    EXPECT_TRUE(renderer->ready());
    // Exactly one rebuild: none when the function was set, and one when the context came back.
    EXPECT_EQ(rebuilds, 1);

    renderer->beginFrame(frame(0, 0, 1));
    quad(*renderer, 0, 0, 300, 300, kept);
    quad(*renderer, 400, 0, 300, 300, rebuilt);
    quad(*renderer, 0, 400, 300, 300, failing);
    renderer->endFrame();
    read();
    testgl::expectNear(at(150, 150), {255, 0, 0});
    testgl::expectNear(at(550, 150), {0, 255, 0});
    testgl::expectNear(at(150, 550), {0, 0, 255});  // transparent, not garbage
}

TEST_F(GlRendererTest, WithoutKeptPixelsALostContextForgetsTextures) {
    // This has to be set before the texture is created, so that no copy of its pixels is kept.
    renderer->setKeepPixels(false);
    auto red = testgl::solid(2, 2, 255, 0, 0);
    gyrfal::TextureId t = renderer->createTexture(2, 2, red.data());
    ASSERT_NE(t, 0u);
    EXPECT_EQ(renderer->textureCount(), 1);
    renderer->contextLost();
    // With neither kept pixels nor a rebuild function there is nothing to restore the texture
    // from, so it is dropped at the loss already and not at the restoration.
    EXPECT_EQ(renderer->textureCount(), 0);
    std::string error;
    ASSERT_TRUE(backend->recreateContext(error)) << error;
    ASSERT_TRUE(renderer->contextRestored(error)) << error;
    // The owner uploads again and gets a new id; the old one is never handed out again.
    gyrfal::TextureId again = renderer->createTexture(2, 2, red.data());
    EXPECT_NE(again, t);
    renderer->beginFrame(frame());
    quad(*renderer, 0, 0, 1024, 768, again);
    renderer->endFrame();
    read();
    testgl::expectNear(at(500, 300), {255, 0, 0});
}

TEST_F(GlRendererTest, ErrorCheckingLogsWhatGlReports) {
    // The capture collects log lines from here on, so it is made before the renderer can report
    // anything.
    runtime::DebugLog::Capture log;
    renderer->setErrorChecking(true);
    auto px = testgl::solid(2, 2, 1, 2, 3);
    renderer->beginFrame(frame());
    // The texture is created inside the frame, after beginFrame(), so an upload in the middle of a
    // frame must raise no GL error either.
    quad(*renderer, 0, 0, 10, 10, renderer->createTexture(2, 2, px.data()));
    renderer->endFrame();
    EXPECT_EQ(renderer->errorsSeen(), 0);
    glBindTexture(GL_TEXTURE_2D, 0xFFFFFF);  // an invalid call outside the renderer ...
    // GL does not fail at the call. It records the error and holds it until someone asks with
    // glGetError, which is why the renderer's next check finds an error that it did not cause.
    glTexParameteri(GL_TEXTURE_2D, 0x1234, 0);
    renderer->beginFrame(frame());
    quad(*renderer, 0, 0, 10, 10, 0);
    renderer->endFrame();  // ... is reported at the next check
    EXPECT_GE(renderer->errorsSeen(), 1);
    EXPECT_TRUE(log.contains("GL error"));
}

TEST_F(GlRendererTest, RowUpdatesChangeOnlyTheirRowsAndSurviveALoss) {
    auto px = testgl::solid(4, 4, 255, 0, 0);
    gyrfal::TextureId t = renderer->createTexture(4, 4, px.data());
    // A row is 4 texels of 4 bytes, so byte 8 * 4 is where row 2 begins.
    for (int i = 8 * 4; i < 16 * 4; i += 4) {  // rows 2 and 3 turn green
        px[i] = 0;
        px[i + 1] = 255;
    }
    // If these rows were uploaded as well, the top would turn from red to magenta, and look()
    // would fail at y = 50.
    for (int i = 0; i < 8 * 4; i += 4) px[i + 2] = 255;  // changed, but outside the rows: ignored
    // The buffer holds the whole picture, not just the changed part, and the rows are a half-open
    // range: 2 up to but not including 4.
    renderer->updateTextureRows(t, 4, 4, px.data(), 2, 4);
    auto look = [&] {
        renderer->beginFrame(frame());
        quad(*renderer, 0, 0, 1024, 768, t);
        renderer->endFrame();
        read();
        // Four rows on 768 units make 192 units each, so y = 50 lies in row 0 and y = 700 in row
        // 3.
        testgl::expectNear(at(512, 50), {255, 0, 0});
        testgl::expectNear(at(512, 700), {0, 255, 0});
    };
    look();
    renderer->contextLost();
    std::string error;
    ASSERT_TRUE(backend->recreateContext(error)) << error;
    ASSERT_TRUE(renderer->contextRestored(error)) << error;
    look();  // the kept copy has the new rows too
}

// Pixels handed over are premultiplied in place: clear, opaque and partly clear texels look
// exactly as those of a copied texture.
TEST_F(GlRendererTest, TakenOverPixelsDrawAsCopiedOnes) {
    std::vector<std::uint8_t> px;
    // One texel for each alpha, with the same straight colour throughout. The values sit at both
    // ends and in between, where rounding in the premultiplication could differ between the two
    // ways.
    for (std::uint8_t a : {0, 1, 77, 128, 254, 255}) px.insert(px.end(), {200, 100, 30, a});
    // The copy is made up front because createTextureFrom() takes its vector over by move, while
    // px is still needed for the other texture.
    auto copy = px;
    gyrfal::TextureId copied = renderer->createTexture(6, 1, px.data());
    gyrfal::TextureId taken = renderer->createTextureFrom(6, 1, std::move(copy));
    ASSERT_NE(copied, 0u);
    ASSERT_NE(taken, 0u);
    renderer->beginFrame(frame(0, 0, 1));
    quad(*renderer, 0, 0, 600, 100, copied);
    quad(*renderer, 0, 200, 600, 100, taken);
    renderer->endFrame();
    read();
    for (int i = 0; i < 6; ++i) {
        // Six texels over 600 units are 100 units each, so these are texel centres, where
        // neighbours mix in least. For i = 2 it is x = 250, the texel with alpha 77.
        const int x = 50 + 100 * i;
        // The copied texture is the yardstick here, not fixed numbers: y = 50 lies in its quad and
        // y = 250 in the quad of the texture that was taken over.
        testgl::expectNear(at(x, 250), at(x, 50));
    }
    // Pixels of the wrong size make an empty texture, as no pixels do.
    EXPECT_NE(renderer->createTextureFrom(6, 1, std::vector<std::uint8_t>(3)), 0u);
}
