// Tweens of the tweening library: properties of any target, seconds or frames, delay, update
// and completion callbacks, kills, and the easing curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween/Easing.h"
#include "tween/TweenEngine.h"

namespace {

using tween::Tween;
using tween::TweenEngine;

// Drives a TweenEngine by hand, so time moves only when a test calls step(). Each tween is started
// with to() on a shared target, set up by chained calls, and then moved by the engine, which
// writes the target's properties and runs the callbacks. Seconds tweens use the time given to
// step(), while frame tweens count the steps and ignore it. The easing test stands apart and
// checks the curves without an engine.
TEST(Easing, CurvesStartAtZeroEndAtOneAndHaveTheirShapes) {
    for (const char* name : {"linear", "easeIn", "easeOut", "easeOutBack", "easeOutSine", ""}) {
        auto f = tween::easing(name);
        // A small tolerance is allowed because some curves reach their ends through rounded
        // arithmetic.
        EXPECT_NEAR(f(0), 0, 1e-12) << name;
        EXPECT_NEAR(f(1), 1, 1e-12) << name;
    }
    EXPECT_DOUBLE_EQ(tween::easing("linear")(0.25), 0.25);
    EXPECT_LT(tween::easing("easeIn")(0.5), 0.5);
    EXPECT_GT(tween::easing("easeOut")(0.5), 0.5);
    EXPECT_GT(tween::easing("easeOutBack")(0.8), 1.0);  // the overshoot
    EXPECT_NEAR(tween::easing("easeOutSine")(0.5), 0.70710678, 1e-6);
    // An unknown name gives the same curve as an empty one, so easing() always has something to
    // return; isEasingName() is the way to find out beforehand.
    EXPECT_EQ(tween::easing("noSuchCurve"), tween::easing(""));
    EXPECT_FALSE(tween::isEasingName("noSuchCurve"));
}

TEST(Tween, MovesPropertiesOfAPlainRecordAndAPoint) {
    TweenEngine engine;
    auto record = std::make_shared<tween::PropertyRecord>(tween::PropertyRecord{{"life", 10}});
    auto point = std::make_shared<tween::TweenPoint>(1, 2);
    std::vector<double> seen;
    // The callback runs after the property is written: the first step gives 10 + 10 * 0.25 = 12.5,
    // and that is what it sees.
    engine.to(record, 1.0)->animate("life", 20).setEase("linear").onUpdate([&] { seen.push_back(record->get("life")); });
    engine.to(point, 0.5)->animate("x", 3).animate("y", -2).setEase("easeOut");
    engine.step(0.25);
    engine.step(0.25);
    EXPECT_DOUBLE_EQ(point->x, 3);
    EXPECT_DOUBLE_EQ(point->y, -2);
    engine.step(0.25);
    engine.step(0.25);
    EXPECT_EQ(seen, (std::vector<double>{12.5, 15, 17.5, 20}));
    // Finished tweens leave the engine on their own.
    EXPECT_EQ(engine.numTweens(), 0u);
}

TEST(Tween, StartValuesAreReadWhenTheDelayHasPassed) {
    TweenEngine engine;
    auto r = std::make_shared<tween::PropertyRecord>(tween::PropertyRecord{{"a", 0}});
    int starts = 0;
    // Delay and duration are both in frames. Step 1 only waits, step 2 ends the delay and reads
    // the start value 4, step 3 gives 4 + 6 / 2 = 7 and step 4 gives 10.
    engine.to(r, 2, Tween::Clock::Frames)->animate("a", 10).setDelay(2).setEase("linear").onStart([&] { ++starts; });
    engine.step(1);
    r->setProperty("a", 4);  // changed during the delay: the tween starts from here
    engine.step(1);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(r->get("a"), 4);
    engine.step(1);
    EXPECT_DOUBLE_EQ(r->get("a"), 7);
    engine.step(1);
    EXPECT_DOUBLE_EQ(r->get("a"), 10);
}

TEST(Tween, CompletionGetsItsArgumentsOnceAfterTheExactEndValue) {
    TweenEngine engine;
    auto r = std::make_shared<tween::PropertyRecord>();
    std::vector<std::string> log;
    // The values after the function are kept with the tween and handed to the callback when it
    // fires.
    engine.to(r, 0.3)->animate("v", 0.7).setEase("easeOutBack").onComplete(
        [&](const std::string& who, int n) { log.push_back(who + std::to_string(n) + "@" + std::to_string(r->get("v"))); },
        std::string("medal"), 2);
    // 0.3 seconds are about 18 of these steps; the rest would expose a second completion.
    for (int i = 0; i < 40; ++i) engine.step(1.0 / 60);
    ASSERT_EQ(log.size(), 1u);
    // The curve overshoots on its way, so matching text shows that the end value was in place
    // before the callback ran.
    EXPECT_EQ(log[0], "medal2@" + std::to_string(0.7));
}

TEST(Tween, KillingStopsWithoutCompletionAlsoFromInsideATick) {
    TweenEngine engine;
    auto a = std::make_shared<tween::PropertyRecord>();
    auto b = std::make_shared<tween::PropertyRecord>();
    int completions = 0;
    // One frame is the whole length, so a single step(0) completes the tween. It was started
    // before b's, so its callback runs while b's is still waiting in the same tick.
    engine.to(a, 1, Tween::Clock::Frames)->animate("v", 1).onComplete([&] {
        ++completions;
        engine.killTweensOf(b.get());  // b's tween of this same tick must not complete
    });
    engine.to(b, 1, Tween::Clock::Frames)->animate("v", 1).onComplete([&] { ++completions; });
    engine.step(0);
    EXPECT_EQ(completions, 1);
    // The killed tween did not write its end value either.
    EXPECT_DOUBLE_EQ(b->get("v"), 0);
    EXPECT_FALSE(engine.isTweening(b.get()));
}

TEST(Tween, ATweenAddedDuringAFrameStartsWithTheNextFrame) {
    TweenEngine engine;
    auto r = std::make_shared<tween::PropertyRecord>();
    // A tween added between beginFrame() and tick() is left out of that tick, so it does not lose
    // a frame of its length.
    engine.beginFrame();
    engine.to(r, 1, Tween::Clock::Frames)->animate("v", 1);
    engine.tick(0);
    // getProperty() tells a missing property from one that is zero; here "v" has not been created
    // yet.
    EXPECT_EQ(r->getProperty("v"), std::nullopt);
    engine.step(0);
    EXPECT_DOUBLE_EQ(r->get("v"), 1);
}

TEST(Tween, EqualTweensStartedInOneFrameEndInOneFrameInStartOrder) {
    TweenEngine engine;
    std::vector<std::string> log;
    auto a = std::make_shared<tween::PropertyRecord>(), b = std::make_shared<tween::PropertyRecord>();
    int frame = 0;
    engine.to(a, 15, Tween::Clock::Frames)->animate("v", 1).setDelay(5).onComplete([&] { log.push_back("a" + std::to_string(frame)); });
    engine.to(b, 15, Tween::Clock::Frames)->animate("v", 2).setDelay(5).setEase("easeOutBack").onCompleteWithSelf([&](Tween& t) {
        log.push_back("b" + std::to_string(frame) + (t.complete() ? " complete" : ""));
    });
    // The loop uses the outer `frame`, which the callbacks hold by reference, so they log the step
    // they fire in: 5 of delay plus 15 of movement is 20. The last five steps would show a repeat.
    for (frame = 1; frame <= 25; ++frame) engine.step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a20", "b20 complete"}));
    EXPECT_DOUBLE_EQ(b->get("v"), 2);
}

TEST(Tween, AKilledTweenLetsGoOfItsCallbacks) {
    TweenEngine engine;
    auto r = std::make_shared<tween::PropertyRecord>();
    auto held = std::make_shared<int>(0);
    auto t = engine.to(r, 1);
    t->animate("v", 1).onComplete([held] { ++*held; });
    // One reference is held by the test and one by the stored callback.
    EXPECT_EQ(held.use_count(), 2);
    t->kill();
    // `t` still keeps the tween alive, so it is kill() that drops the callback, at once and
    // without waiting for a step.
    EXPECT_EQ(held.use_count(), 1);
    engine.step(2);
    EXPECT_EQ(*held, 0);
}

TEST(Tween, UnknownPropertiesAreLeftAlone) {
    TweenEngine engine;
    auto p = std::make_shared<tween::TweenPoint>(5, 5);
    // A point has no "z". That part is skipped and the "x" part still runs to its end.
    engine.to(p, 0.1)->animate("z", 3).animate("x", 0);
    engine.step(0.2);
    EXPECT_DOUBLE_EQ(p->x, 0);
    EXPECT_FALSE(p->getProperty("z"));
}

}  // namespace
