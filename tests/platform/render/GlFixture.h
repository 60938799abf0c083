// An offscreen SDL window with a GL ES 3.0 context and our renderer, for picture tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlBackend.h"
#include "gyrfal/GlRenderer.h"

namespace testgl {

// Channels are ints, so expected values can be written as sums such as 38 + 128 without narrowing.
// A three-value brace list leaves a at 0, which is harmless because expectNear does not compare
// alpha.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// One quad covering a design-space rectangle, whole texture, one tint.
inline void quad(gyrfal::Renderer& r, float x, float y, float w, float h, gyrfal::TextureId tex,
                 std::array<float, 4> tint = {1, 1, 1, 1}, gyrfal::BlendMode blend = gyrfal::BlendMode::Normal,
                 const std::optional<gyrfal::ColorMatrix>& filter = std::nullopt) {
    // Corners run top-left, top-right, bottom-left, bottom-right, and u and v grow along with x
    // and y, so the first texture row lands on the quad's top edge.
    gyrfal::Vertex v[4] = {{x, y, 0, 0, tint[0], tint[1], tint[2], tint[3]},
                           {x + w, y, 1, 0, tint[0], tint[1], tint[2], tint[3]},
                           {x, y + h, 0, 1, tint[0], tint[1], tint[2], tint[3]},
                           {x + w, y + h, 1, 1, tint[0], tint[1], tint[2], tint[3]}};
    r.drawQuad(v, tex, blend, filter);
}

// A test draws between beginFrame(frame()) and endFrame(), then calls read(), and only then looks
// through pixel(), at() or save(). Those three work on the copy made by the last read(), so later
// drawing stays unseen until the next one.
class GlFixture : public ::testing::Test {
protected:
    void open(int width, int height) {
        std::string error;
        backend = backend::SdlBackend::create(true, width, height, error);
        // A fatal failure here leaves just open(), but as it happens during SetUp, gtest skips the
        // test body and no test runs on a null backend or renderer.
        ASSERT_TRUE(backend) << error;
        renderer = gyrfal::GlRenderer::create(error);
        ASSERT_TRUE(renderer) << error;
    }
    void SetUp() override { open(256, 192); }
    void TearDown() override {
        // The renderer has to go first, while the backend that owns its GL context still exists.
        renderer.reset();
        backend.reset();
    }

    gyrfal::FrameInfo frame(float r = 0, float g = 0, float b = 0) const {
        auto f = gyrfal::fitDesign(backend->drawableWidth(), backend->drawableHeight());
        f.clearR = r;
        f.clearG = g;
        f.clearB = b;
        return f;
    }

    // Reads the frame; pixel() then answers drawable pixels, top-down.
    void read() { ASSERT_TRUE(backend->readPixels(pixels, width, height)); }
    Rgba pixel(int x, int y) const {
        // Four bytes a pixel, rows from the top. read() must have succeeded, and x and y must lie
        // inside width and height.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // The drawable pixel under a design-space point.
    Rgba at(float dx, float dy) const {
        auto f = gyrfal::fitDesign(width, height);
        // With the default 256 x 192 window the scale is 0.25 and there are no offsets, so design
        // point (500, 400) reads pixel (125, 100).
        return pixel(static_cast<int>(f.offsetX + dx * f.scale), static_cast<int>(f.offsetY + dy * f.scale));
    }
    void save(const std::string& name) const {
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + name, pixels, width, height));
    }

    std::unique_ptr<backend::SdlBackend> backend;
    std::unique_ptr<gyrfal::GlRenderer> renderer;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

inline void expectNear(const Rgba& got, const Rgba& want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

inline std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

}  // namespace testgl
