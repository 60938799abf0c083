// A whole battle screen drawn through the GL renderer offscreen: the same frame drawn with the
// renderer's reordering of quads into earlier batches and without it must be the same picture,
// with fewer draw calls. The frames are written to build/pictures/ for a person to look at.
#include "BattleFixture.h"

#include <filesystem>

#include "gyrfal/GlRenderer.h"
#include "runtime/Backend.h"
#include "runtime/Picture.h"

namespace {

using namespace battle_test;

class BattlePicturesTest : public BattleFixture {
public:
    void SetUp() override {
        if (!startRun(true)) GTEST_SKIP() << "no offscreen GL: " << glError;
    }

    struct Drawn {
        std::vector<std::uint8_t> rgba;
        int drawCalls = 0;
    };
    Drawn draw(bool reordering, const std::string& file) {
        auto* gl = dynamic_cast<gyrfal::GlRenderer*>(display->renderer().get());
        EXPECT_NE(gl, nullptr);
        if (!gl) return {};
        gl->setReordering(reordering);
        auto picture = display->drawToPicture();
        gl->setReordering(true);
        EXPECT_TRUE(picture);
        if (!picture) return {};
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + file, picture->rgba, picture->width, picture->height));
        return {picture->rgba, gl->drawCalls()};
    }
    // The frame as it stands, drawn both ways.
    void expectSamePicture(const std::string& name) {
        const auto inOrder = draw(false, name + "_in_order.png");
        const auto batched = draw(true, name + ".png");
        ASSERT_FALSE(inOrder.rgba.empty());
        EXPECT_TRUE(inOrder.rgba == batched.rgba) << name << ": the batched picture differs";
        EXPECT_LT(batched.drawCalls, inOrder.drawCalls) << name;
        std::printf("%s: %d draw calls in order, %d batched\n", name.c_str(), inOrder.drawCalls, batched.drawCalls);
    }
};

TEST_F(BattlePicturesTest, BatchingAcrossTheScreenDrawsTheSamePicture) {
    enterBattle("Human", 3);
    setBoard(kQuiet);
    runSeconds(1);
    expectSamePicture("battle_screen_start");
    // The human's one move: the line bursts, its mana flies, the blocks fall.
    tapAt(cellPoint(0, 1));
    frames(2);
    tapAt(cellPoint(0, 2));
    runSeconds(0.45);
    expectSamePicture("battle_screen_move");
    runSeconds(3);
    expectSamePicture("battle_screen_later");
}

}  // namespace
