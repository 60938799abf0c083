// The facade's fit as the player sees it: drawn by the real renderer into an offscreen window,
// through a resize to a tall window and back, in both fit modes and with a portrait descriptor.
#include <gtest/gtest.h>

#include "OffscreenRun.h"
#include "gyrfal/Quad.h"

namespace {

class FitOnScreenTest : public ::testing::Test {
protected:
    // The design space filled red, in a window of w x h, fitted by the facade.
    void open(int width, int height, const std::string& scale = "all", bool portrait = false) {
        std::string error;
        if (!run.open(width, height, error)) GTEST_SKIP() << error;
        run.gyrfal->stage()->addChild(gyrfal::Quad::create(1024, 768, 0xff0000));
        run.ini(false, scale, portrait);
        run.display();
        run.frames(2);
    }
    HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
    void frames(int n) { run.frames(n); }
    void read(const std::string& name) {
        ASSERT_TRUE(run.read("fit_" + name));
        w = run.w;
        h = run.h;
    }
    bool red(int x, int y) const {
        const auto* p = run.at(x, y);
        return p[0] > 200 && p[1] < 40 && p[2] < 40;
    }
    bool black(int x, int y) const {
        const auto* p = run.at(x, y);
        return p[0] < 20 && p[1] < 20 && p[2] < 20;
    }
    // The rows the design space covers in column x.
    std::pair<int, int> redRows(int x) const {
        int first = -1, last = -1;
        for (int y = 0; y < h; ++y)
            if (red(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }

    OffscreenRun run;
    int w = 0, h = 0;
};

TEST_F(FitOnScreenTest, ATallWindowAndBackGetTheFittedPictureEachTime) {
    open(1024, 768);
    read("1024x768");
    EXPECT_TRUE(red(0, 0) && red(1023, 767));
    EXPECT_EQ(run.gyrfal->viewport().scale, 1);

    ASSERT_TRUE(run.app->backend().resizeWindow(600, 900));
    frames(2);
    read("600x900");
    ASSERT_EQ(w, 600);
    ASSERT_EQ(h, 900);
    // 1024 x 768 into 600 wide: 450 rows high, centred with 225 black rows above and below.
    EXPECT_EQ(redRows(300), std::make_pair(225, 674));
    EXPECT_TRUE(black(300, 100) && black(300, 800));
    EXPECT_TRUE(red(0, 450) && red(599, 450));
    EXPECT_DOUBLE_EQ(facade().gyrfal()->contentScale(), 600.0 / 1024);
    EXPECT_EQ(facade().top(), 0);
    EXPECT_EQ(facade().right(), 1024);

    ASSERT_TRUE(run.app->backend().resizeWindow(1024, 768));
    frames(2);
    read("back_1024x768");
    EXPECT_EQ(redRows(512), std::make_pair(0, 767));
    EXPECT_TRUE(red(0, 0) && red(1023, 767));
    EXPECT_DOUBLE_EQ(facade().gyrfal()->contentScale(), 1);
}

// "no_border" fills the window and crops the design space; the edges say what is cut off.
TEST_F(FitOnScreenTest, NoBorderFillsTheWindowAndCropsTheDesign) {
    open(800, 480, "no_border");
    read("no_border_800x480");
    EXPECT_TRUE(red(0, 0) && red(799, 479) && red(400, 240));
    EXPECT_DOUBLE_EQ(facade().top(), 76.8);
    EXPECT_DOUBLE_EQ(facade().bottom(), 691.2);
}

// A desktop window does not turn as a phone does: a portrait descriptor turns the window
// upright, and the design space is fitted into it as it stands.
TEST_F(FitOnScreenTest, APortraitDescriptorTurnsTheDesktopWindow) {
    open(1024, 768, "all", true);
    read("portrait");
    ASSERT_EQ(w, 768);
    ASSERT_EQ(h, 1024);
    EXPECT_EQ(redRows(384), std::make_pair(224, 799));
    EXPECT_TRUE(black(384, 100) && black(384, 900));
}

}  // namespace
