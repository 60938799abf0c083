// Frame animations on the frame clock, and buttons: pressed look, triggering, enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gyrfal/Button.h"
#include "gyrfal/MovieClip.h"
#include "platform/Harness.h"

namespace {

using namespace gyrfal;
using K = runtime::BackendEvent::Kind;

// Runs movie clips and buttons through time and pointer input and checks frames, events and looks.
// Time comes either from the harness, whose frames last 1/60 s, or from a bare Juggler advanced by
// hand. Pointer events are queued and take effect when the harness runs its next frame, so the
// button checks follow a call to frames. The helper makes textures that are separate objects of
// growing width, which lets a test tell which one a clip shows.
std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < n; ++i) out.push_back(testing_support::solidTexture(4 + i, 4));
    return out;
}

TEST(MovieClip, AdvancesOnlyOnTheFrameClockAtItsRate) {
    testing_support::Harness h;
    auto textures = frames(4);
    auto clip = MovieClip::create(textures, 12);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 4.0 / 12);
    EXPECT_TRUE(clip->loop());
    h.stage()->addChild(clip);
    h.frames(10);
    EXPECT_EQ(clip->currentFrame(), 0);  // on the stage but not on the clock: it stands still
    // The juggler is what passes time to the clip; being on the stage alone gives it none.
    h.gyrfal->juggler()->add(clip);
    int completes = 0;
    clip->addEventListener(events::Complete, [&](runtime::Event&) { ++completes; });
    h.frames(5);  // 5/60 s = one frame of 1/12 s
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), textures[1]);
    // Together with the five before, these make 20 frames, or four steps of 1/12 s: 0, 1, 2, 3 and
    // back to 0. Complete is sent at the wrap although the clip goes on playing.
    h.frames(15);  // 20/60 s = one whole pass
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isPlaying());
}

TEST(MovieClip, WithoutLoopItStopsOnTheLastFrameAndCompletesOnce) {
    auto clip = MovieClip::create(frames(3), 30);
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(events::Complete, [&](runtime::Event&) { ++completes; });
    auto j = Juggler::create();
    j->add(clip);
    // 20/60 s is ten frame lengths at 30 frames a second, far beyond the three frames there are,
    // so a Complete sent more than once would show.
    for (int i = 0; i < 20; ++i) j->advanceTime(1.0 / 60);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(clip->isPlaying());
    // stop rewinds to frame 0, while pause further down keeps the frame it finds.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->play();
    j->advanceTime(1.0 / 30);
    EXPECT_EQ(clip->currentFrame(), 1);
    // An index past the end is held to the last frame, 2 of 0 to 2.
    clip->setCurrentFrame(9);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->pause();
    j->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(MovieClip, NeedsFrames) {
    EXPECT_EQ(MovieClip::create({}), nullptr);
    // A list holding a null texture is refused just like an empty one, so a clip never has to show
    // a missing frame.
    EXPECT_EQ(MovieClip::create({nullptr}), nullptr);
    EXPECT_EQ(Image::create(nullptr), nullptr);
}

TEST(Button, PressedLookAndTriggerThroughTheTouchPath) {
    testing_support::Harness h;
    auto up = testing_support::solidTexture(100, 40), down = testing_support::solidTexture(100, 40);
    struct Case {
        bool withDownSkin;
    };
    for (Case c : {Case{true}, Case{false}}) {
        // Both rounds use the same stage and spot, so the button is removed and disposed at the
        // end of the loop; left there, it would lie under the next one.
        auto b = Button::create(up, "Play", c.withDownSkin ? down : nullptr);
        b->setPosition(200, 100);
        h.stage()->addChild(b);
        int triggered = 0;
        b->addEventListener(events::Triggered, [&](runtime::Event&) { ++triggered; });
        h.pointer(K::PointerDown, 250, 120);
        h.frames(1);
        EXPECT_TRUE(b->isDown());
        if (c.withDownSkin) {
            EXPECT_EQ(b->background()->texture(), down);
        } else {
            // The up skin shrunk about its centre.
            EXPECT_EQ(b->background()->texture(), up);
            // Pressed without a skin of its own, the button shrinks to 0.9: 100 becomes 90, and
            // the 10 lost are split between both sides, moving the left edge from 200 to 205.
            auto r = b->background()->getBounds(h.stage().get());
            EXPECT_FLOAT_EQ(r.width, 90);
            EXPECT_FLOAT_EQ(r.x, 205);
        }
        // Ten units from the press but still inside 200 to 300 by 100 to 140, so letting go here
        // triggers.
        h.pointer(K::PointerUp, 260, 125);
        h.frames(1);
        EXPECT_FALSE(b->isDown());
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(b->background()->texture(), up);
        // Dragged far away before letting go: no trigger.
        h.pointer(K::PointerDown, 250, 120);
        h.pointer(K::PointerMove, 700, 600);
        h.pointer(K::PointerUp, 700, 600);
        h.frames(1);
        EXPECT_EQ(triggered, 1);
        b->removeFromParent(true);
    }
}

TEST(Button, DisabledIgnoresTouchesAndIsDrawnAtHalfAlpha) {
    testing_support::Harness h;
    auto b = Button::create(testing_support::solidTexture(50, 50));
    h.stage()->addChild(b);
    b->setEnabled(false);
    int triggered = 0, bubbled = 0;
    b->addEventListener(events::Triggered, [&](runtime::Event&) { ++triggered; });
    h.stage()->addEventListener(events::Touch, [&](runtime::Event&) { ++bubbled; });
    h.pointer(K::PointerDown, 10, 10);
    h.pointer(K::PointerUp, 10, 10);
    h.frames(1);
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(b->isDown());
    // The press and the release still reach the stage as two touch events: being disabled stops
    // the button's own reaction, not the bubbling.
    EXPECT_EQ(bubbled, 2);
    ASSERT_EQ(h.renderer->quads().size(), 1u);
    EXPECT_FLOAT_EQ(h.renderer->quads()[0].corners[0].a, 0.5f);
    EXPECT_EQ(Button::create(nullptr), nullptr);
}

TEST(Button, TextBoundsDefaultToTheSkinAndTheLabelMovesWithThePress) {
    testing_support::Harness h;
    auto b = Button::create(testing_support::solidTexture(80, 20), "Go");
    EXPECT_EQ(b->text(), "Go");
    // No text bounds were set, so they follow the 80 by 20 skin.
    EXPECT_EQ(b->textBounds(), (Rectangle{0, 0, 80, 20}));
    auto label = Quad::create(10, 10);
    b->setLabel(label);
    h.stage()->addChild(b);
    h.pointer(K::PointerDown, 40, 10);
    h.frames(1);
    // The label takes part in the pressed shrink: 10 times 0.9 is 9.
    EXPECT_FLOAT_EQ(label->getBounds(h.stage().get()).width, 9);
}

}  // namespace
