// The headless renderer's batching, with and without keeping what it was given: a run that keeps
// nothing still counts the same draw calls.
#include <gtest/gtest.h>

#include "gyrfal/RecordingRenderer.h"

namespace {

using namespace gyrfal;

// Quads of textures 1, 1 and 2, then 2 and 1 blended by adding: four draw calls.
int drawFrame(RecordingRenderer& r) {
    const Vertex v[4] = {};
    r.beginFrame(FrameInfo{});
    r.drawQuad(v, 1, BlendMode::Normal, std::nullopt);
    r.drawQuad(v, 1, BlendMode::Normal, std::nullopt);
    r.drawQuad(v, 2, BlendMode::Normal, std::nullopt);
    r.drawQuad(v, 2, BlendMode::Add, std::nullopt);
    r.drawQuad(v, 1, BlendMode::Add, std::nullopt);
    r.endFrame();
    return r.drawCalls();
}

TEST(RecordingRenderer, CountsTheSameDrawCallsWhetherItKeepsThemOrNot) {
    RecordingRenderer kept, counted;
    counted.setRecording(false);
    EXPECT_EQ(drawFrame(kept), 4);
    EXPECT_EQ(kept.quads().size(), 5u);
    EXPECT_EQ(kept.calls().size(), 4u);
    EXPECT_EQ(drawFrame(counted), 4);
    EXPECT_TRUE(counted.quads().empty());
    EXPECT_TRUE(counted.calls().empty());
    EXPECT_EQ(drawFrame(counted), 4) << "each frame counts afresh";
}

}  // namespace
