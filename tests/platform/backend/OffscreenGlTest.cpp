// The headless GL path that picture tests stand on: a context, a clear, pixels read back.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>

#include "backend/sdl/SdlBackend.h"

TEST(OffscreenGl, ClearsAndReadsBackTheFrame) {
    std::string error;
    auto b = backend::SdlBackend::create(true, 64, 48, error);
    ASSERT_TRUE(b) << error;
    ASSERT_TRUE(b->hasGL());
    glViewport(0, 0, b->drawableWidth(), b->drawableHeight());
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);  // bottom-left in GL, so the last rows of the top-down picture
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(b->readPixels(px, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    EXPECT_EQ(px[0], 255);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
    const std::size_t bottomLeft = (static_cast<std::size_t>(h - 1) * w) * 4;
    EXPECT_EQ(px[bottomLeft + 2], 255);
    EXPECT_EQ(px[bottomLeft + 0], 0);
    std::filesystem::create_directories("build/pictures");
    EXPECT_TRUE(runtime::writePng("build/pictures/offscreen-clear.png", px, w, h));
}
