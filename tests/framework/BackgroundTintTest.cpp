// The facade's background tint: the stage colour fade over GPU frames and the bars' fade
// towards the average colour of the drawn stage.
#include "FrameworkFakes.h"

namespace {

class BackgroundTintTest : public fakes::FrameworkTest {};

TEST_F(BackgroundTintTest, StageColourMovesInEqualStepsOneEachGpuFrameAndCompletesOnce) {
    iniFacade();
    createContext();
    gyrfal->color = 0x123456;
    int completed = 0;
    // Red goes up, green goes down, blue stays.
    facade().changeStageColor(0x10F020, 0x40C020, 6, [&] { ++completed; });
    EXPECT_EQ(host->nativeColor, 0x10F020u);  // at once
    EXPECT_EQ(gyrfal->color, 0x123456u);      // the GPU colour waits for its first frame
    std::vector<unsigned> seen;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(completed, 0) << "frame " << i;
        frames(1);
        seen.push_back(gyrfal->color);
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{0x18E820, 0x20E020, 0x28D820, 0x30D020, 0x38C820, 0x40C020}));
    EXPECT_EQ(completed, 1);
    frames(5);
    EXPECT_EQ(gyrfal->color, 0x40C020u);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(host->nativeColor, 0x10F020u);  // the native colour is not faded
}

TEST_F(BackgroundTintTest, StepsThatDoNotDivideEvenlyStillArriveOnTheLastFrame) {
    struct Case {
        unsigned from, to;
        int frames, expectFrames;
    } cases[] = {
        {0x000000, 0xFF0000, 30, 30},  // 8.5 a frame
        {0xFFFFFF, 0x000001, 7, 7},    // every channel down, blue by 254/7
        {0x000000, 0x0A0B0C, 0, 1},    // no frames: the first frame arrives
        {0x445566, 0x445566, 3, 3},    // the same colour still takes its frames
    };
    iniFacade();
    createContext();
    for (const auto& c : cases) {
        int completed = 0;
        facade().changeStageColor(c.from, c.to, c.frames, [&] { ++completed; });
        unsigned previous = c.from;
        for (int i = 1; i <= c.expectFrames; ++i) {
            frames(1);
            const unsigned now = gyrfal->color;
            // Each channel moves by an equal step: the exact one, rounded either way.
            for (int shift : {16, 8, 0}) {
                const double step = (static_cast<double>((c.to >> shift) & 0xFF) - ((c.from >> shift) & 0xFF)) /
                                    std::max(c.frames, 1);
                const int moved = static_cast<int>((now >> shift) & 0xFF) - static_cast<int>((previous >> shift) & 0xFF);
                EXPECT_LE(std::abs(moved - step), 1.0) << std::hex << c.to << " frame " << i << " shift " << shift;
            }
            EXPECT_EQ(completed, i == c.expectFrames ? 1 : 0) << std::hex << c.to << " frame " << std::dec << i;
            previous = now;
        }
        EXPECT_EQ(gyrfal->color, c.to) << std::hex << c.to;
        frames(2);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(BackgroundTintTest, ASecondFadeCancelsTheFirstWithoutItsCompletion) {
    iniFacade();
    createContext();
    int first = 0, second = 0;
    facade().changeStageColor(0x000000, 0xFFFFFF, 10, [&] { ++first; });
    frames(3);
    facade().changeStageColor(0x112233, 0x445566, 3, [&] { ++second; });
    EXPECT_EQ(host->nativeColor, 0x112233u);
    frames(1);
    EXPECT_EQ(gyrfal->color, 0x223344u);  // the second fade's first step, from its own start
    frames(12);
    EXPECT_EQ(gyrfal->color, 0x445566u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BackgroundTintTest, FadesOnlyWhileGpuFramesRun) {
    iniFacade();
    int completed = 0;
    facade().changeStageColor(0x000000, 0x0000FF, 2, [&] { ++completed; });
    frames(3);  // no GPU framework yet
    EXPECT_EQ(completed, 0);
    createContext();
    frames(2);
    EXPECT_EQ(gyrfal->color, 0x0000FFu);
    EXPECT_EQ(completed, 1);
}

// A picture whose 5 x 5 sample points (the middles of a 5 x 5 grid of 2 x 2 cells) carry their
// own colours, everything else white: a wrong sample point moves the average.
framework::PicturePtr sampledPicture() {
    auto p = framework::makePicture(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) framework::setPixel32(*p, x, y, 0xFFFFFFFF);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const std::uint32_t r = 10u * i, g = 20u * j, b = 200;
            framework::setPixel32(*p, 2 * i + 1, 2 * j + 1, 0xFF000000u | r << 16 | g << 8 | b);
        }
    return p;  // mean: red 20, green 40, blue 200
}

TEST_F(BackgroundTintTest, AmbilightFadesTheBarsTowardsTheAverageOfTheDrawnStage) {
    host->screen = {1136, 640};
    iniFacade();
    createContext();
    ASSERT_EQ(gyrfal->view, (framework::ViewRect{141, 0, 853, 640}));
    gyrfal->picture = sampledPicture();
    gyrfal->color = 0x010203;
    host->nativeColor = 0x000000;
    facade().ambilight();
    EXPECT_EQ(gyrfal->drawings, 1);
    frames(15);
    EXPECT_EQ(host->nativeColor, 0x0A1464u);  // half way
    frames(15);
    EXPECT_EQ(host->nativeColor, 0x1428C8u);  // red 20, green 40, blue 200
    EXPECT_EQ(gyrfal->color, 0x010203u);  // the stage's own colour is left alone
}

TEST_F(BackgroundTintTest, AmbilightDoesNothingWithoutBarsOrWithoutAPicture) {
    iniFacade();
    facade().ambilight();  // no GPU framework
    createContext();
    ASSERT_EQ(gyrfal->view, (framework::ViewRect{0, 0, 1024, 768}));
    gyrfal->picture = sampledPicture();
    host->nativeColor = 0x336699;
    facade().ambilight();
    frames(31);
    EXPECT_EQ(gyrfal->drawings, 0);
    EXPECT_EQ(host->nativeColor, 0x336699u);

    gyrfal->view = {0, 20, 1024, 728};
    gyrfal->picture = nullptr;  // nothing could be read back
    facade().ambilight();
    frames(31);
    EXPECT_EQ(gyrfal->drawings, 1);
    EXPECT_EQ(host->nativeColor, 0x336699u);
}

}  // namespace
