// The frame clock's ordering rules: due order of delayed calls, tweens of equal length,
// objects added during an advance, removal at once and from inside a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gyrfal/Juggler.h"
#include "gyrfal/Quad.h"
#include "tween/Tweenable.h"

namespace {

using gyrfal::Juggler;
// Drives a Juggler by hand: a test registers calls, tweens or Counter objects, steps time with
// advanceTime and then checks what ran. Callbacks write into locals captured by reference, so the
// juggler must not be advanced after those locals are gone. No window or real clock takes part,
// which makes the frame counts repeatable. The step is one frame at 60 frames a second.
constexpr double kStep = 1.0 / 60;

// The count goes up before the callback runs, so an object that removes itself in onAdvance still
// has that advance counted.
struct Counter : gyrfal::Animatable {
    int advances = 0;
    std::function<void()> onAdvance;
    void advanceTime(double) override {
        ++advances;
        // An empty std::function throws when called, and most Counters here have no callback.
        if (onAdvance) onAdvance();
    }
};

TEST(Juggler, DelayedCallsDueInTheSameFrameRunInScheduleOrder) {
    auto j = Juggler::create();
    std::vector<std::string> log;
    j->delayedCall([&] { log.push_back("a"); }, 0.5);
    // 0.49 s is 29.4 frames, so b is due earlier than a but still waits for frame 30; the order of
    // scheduling decides.
    j->delayedCall([&] { log.push_back("b"); }, 0.49);  // falls due in the same frame as a
    // Arguments after the delay are handed to the callback: "c" and 3 make "c3".
    j->delayedCall([&](const std::string& s, int n) { log.push_back(s + std::to_string(n)); }, 0.5, std::string("c"), 3);
    // 29 frames reach 0.4833 s, just short of b's 0.49 s.
    for (int i = 0; i < 29; ++i) j->advanceTime(kStep);
    EXPECT_TRUE(log.empty());
    j->advanceTime(kStep);  // 30 frames of 1/60 s make 0.5 s, within rounding
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c3"}));
    EXPECT_EQ(j->numObjects(), 0u);
}

TEST(Juggler, CancelledAndPurgedCallsNeverRun) {
    auto j = Juggler::create();
    int calls = 0;
    auto c = j->delayedCall([&] { ++calls; }, 0.1);
    j->delayedCall([&] { ++calls; }, 0.2);
    c->cancel();
    // 0.15 s is past the cancelled call's 0.1 s and short of the other's 0.2 s, so a count here
    // could come only from the cancelled one.
    j->advanceTime(0.15);
    EXPECT_EQ(calls, 0);
    j->purge();
    j->advanceTime(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(c->cancelled());
}

TEST(Juggler, EqualTweensStartedTogetherCompleteTogetherInStartOrderAtTheirExactEnds) {
    auto j = Juggler::create();
    auto a = gyrfal::Quad::create(10, 10);
    auto b = gyrfal::Quad::create(10, 10);
    std::vector<std::string> log;
    // Declared outside the loop because the completion callbacks read it to note the frame they
    // ran in.
    int frame = 0;
    int endA = -1, endB = -1;
    // easeOutBack overshoots its goal before settling, so the exact comparison below needs the end
    // value itself to be set.
    j->tween(a, 0.3, "easeOutBack")->animate("x", 123.456).animate("alpha", 0.3).onComplete([&] {
        log.push_back("a");
        endA = frame;
    });
    j->tween(b, 0.3, "linear")->moveTo(-7.25, 0.1).onComplete([&](std::string name) {
        log.push_back(name);
        endB = frame;
    }, std::string("b"));
    // Running on to frame 30 would show a callback that fired twice.
    for (frame = 1; frame <= 30; ++frame) j->advanceTime(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(endA, 18);  // 0.3 s at 60 frames a second, not one frame late from rounding
    EXPECT_EQ(endB, 18);
    EXPECT_EQ(a->x(), 123.456f);
    EXPECT_EQ(a->alpha(), 0.3f);
    EXPECT_EQ(b->x(), -7.25f);
    EXPECT_EQ(b->y(), 0.1f);
    EXPECT_FALSE(j->containsTweens(a.get()));
}

TEST(Juggler, ObjectsAddedDuringAnAdvanceStartWithTheNextOne) {
    auto j = Juggler::create();
    auto late = std::make_shared<Counter>();
    // A delay of 0 makes the call run inside the first advance, so late joins while that advance
    // is under way.
    j->delayedCall([&] { j->add(late); }, 0);
    j->advanceTime(kStep);
    EXPECT_EQ(late->advances, 0);
    EXPECT_TRUE(j->contains(late.get()));
    j->advanceTime(kStep);
    EXPECT_EQ(late->advances, 1);
}

TEST(Juggler, RemovalActsAtOnceAlsoFromInsideAnObjectsOwnCallback) {
    auto j = Juggler::create();
    auto self = std::make_shared<Counter>();
    auto victim = std::make_shared<Counter>();
    auto after = std::make_shared<Counter>();
    self->onAdvance = [&] {
        j->remove(self.get());    // itself
        j->remove(victim.get());  // a later object of the same advance
    };
    j->add(self);
    // Added after self, so its turn has not come when self's callback removes it.
    j->add(victim);
    j->add(after);
    j->add(after);  // adding twice keeps one
    j->advanceTime(kStep);
    j->advanceTime(kStep);
    EXPECT_EQ(self->advances, 1);
    EXPECT_EQ(victim->advances, 0);
    // Two steps give 2; a doubled entry would give 4.
    EXPECT_EQ(after->advances, 2);
}

TEST(Juggler, RemoveTweensOfATargetAndByOwner) {
    auto j = Juggler::create();
    auto q = gyrfal::Quad::create(1, 1);
    auto other = std::make_shared<tween::TweenPoint>();
    // Its address is the owner key, given both to the tween and to removeByOwner.
    int owner = 0;
    bool completed = false;
    j->tween(q, 1)->animate("x", 100).onComplete([&] { completed = true; });
    j->tween(other, 1, "linear", &owner)->animate("x", 100);
    // Half of 1 s takes both x values from 0 to 50.
    j->advanceTime(0.5);
    j->removeTweens(q.get());
    j->removeByOwner(&owner);
    // Far enough to bring x to 100 and set completed if either tween were still there.
    j->advanceTime(1);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(q->x(), 50);
    EXPECT_DOUBLE_EQ(other->x, 50);
    EXPECT_EQ(j->numObjects(), 0u);
}

TEST(Juggler, ADisposedTargetIsNotTweenedButTheTweenStillEnds) {
    auto j = Juggler::create();
    auto q = gyrfal::Quad::create(1, 1);
    bool completed = false;
    j->tween(q, 0.1)->animate("x", 100).onComplete([&] { completed = true; });
    // Disposed before the first advance, so x must stay at its starting 0 while onComplete still
    // runs.
    q->dispose();
    j->advanceTime(0.2);
    EXPECT_EQ(q->x(), 0);
    EXPECT_TRUE(completed);
}

}  // namespace
