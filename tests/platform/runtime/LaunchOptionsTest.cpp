// The command line that tests and reviews script.
#include <gtest/gtest.h>

#include "runtime/LaunchOptions.h"

using runtime::LaunchOptions;

// Hands argument lists straight to the parser and checks both outcomes: filled fields for a valid
// line, and an empty result with a message in err for a refused one. A repeated option, such as
// the two taps, keeps its order.
TEST(LaunchOptions, ReadsEveryOption) {
    std::string err;
    auto o = LaunchOptions::parse({"--offscreen", "--step", "0.016666", "--frames", "400", "--shot", "380:menu.png",
                                   "--tap", "512,600@100", "--tap", "10.5,20@5", "--seed", "7", "--store-dir", "/tmp/s",
                                   "--log", "l.txt", "--screenshot", "last.png"},
                                  err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->mode, LaunchOptions::Mode::Offscreen);
    EXPECT_DOUBLE_EQ(*o->step, 0.016666);
    EXPECT_EQ(*o->frames, 400);
    ASSERT_EQ(o->shots.size(), 1u);
    EXPECT_EQ(o->shots[0].frame, 380);
    EXPECT_EQ(o->shots[0].file, "menu.png");
    ASSERT_EQ(o->taps.size(), 2u);
    EXPECT_FLOAT_EQ(o->taps[1].x, 10.5f);
    EXPECT_EQ(o->taps[0].frame, 100);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(*o->storeDir, "/tmp/s");
}

TEST(LaunchOptions, RefusesBadValuesWithAReason) {
    // Covers missing values, non-numbers, a negative count, a zero step, a tap without its frame
    // and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--step", "0"}, {"--step", "abc"},
        {"--tap", "1,2"}, {"--tap", "a,b@3"}, {"--shot", "12"}, {"--shot", "x:f.png"}, {"--bogus"}};
    for (auto& args : bad) {
        // Fresh for each list, so an earlier message cannot satisfy the check.
        std::string err;
        EXPECT_FALSE(LaunchOptions::parse(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
