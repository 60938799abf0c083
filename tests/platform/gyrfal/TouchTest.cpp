// Touch input through the real path: backend pointer events in window pixels, the viewport,
// hit tests front to back, bubbling, and the touch staying with the object it began on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gyrfal/Quad.h"
#include "gyrfal/TouchEvent.h"
#include "platform/Harness.h"

namespace {

using namespace gyrfal;
using K = runtime::BackendEvent::Kind;

// Logs touch events as "listener:phase:target", so one list comparison checks who heard an event,
// in what order and about which object. Tests build a small tree, attach a Recorder to some of its
// objects, queue pointer events and run a frame; the hit test and the dispatch happen in that
// frame, not when the event is queued. The listener name tells where the event had bubbled to,
// while the target stays the object that was hit.
struct Recorder {
    std::vector<std::string> log;
    // The listener keeps this Recorder's address, so the Recorder must stay where it is while
    // frames are run.
    void listen(const std::shared_ptr<DisplayObject>& o, const std::string& name) {
        o->addEventListener(events::Touch, [this, name](runtime::Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            // Indexed by the number of the TouchPhase value, so the order here must follow that
            // enum.
            const char* phases[] = {"began", "moved", "stationary", "ended", "hover"};
            // The target is held weakly; if the object is gone, "none" is logged instead of its
            // name.
            auto target = t.touches().front().target.lock();
            log.push_back(name + ":" + phases[static_cast<int>(t.touches().front().phase)] + ":" +
                          (target ? target->name() : std::string("none")));
        });
    }
};

std::shared_ptr<Quad> quadAt(float x, float y, float w, float h, const std::string& name) {
    auto q = Quad::create(w, h);
    q->setPosition(x, y);
    q->setName(name);
    return q;
}

TEST(Touch, TheTopmostObjectIsHitAndTheEventBubbles) {
    testing_support::Harness h;
    auto layer = Sprite::create();
    layer->setName("layer");
    auto back = quadAt(0, 0, 200, 200, "back");
    auto front = quadAt(50, 50, 50, 50, "front");
    layer->addChild(back);
    layer->addChild(front);
    h.stage()->addChild(layer);
    Recorder r;
    r.listen(front, "front");
    r.listen(back, "back");
    r.listen(layer, "layer");
    r.listen(h.stage(), "stage");
    // (60, 60) lies in both quads. The front one is hit, and back hears nothing because it is a
    // sibling, not a parent, of the hit object.
    h.pointer(K::PointerDown, 60, 60);
    h.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:began:front", "layer:began:front", "stage:began:front"}));
    r.log.clear();
    // This point is over back alone, yet the release must still go to front.
    h.pointer(K::PointerUp, 10, 10);
    h.frames(1);
    // The touch ends where it began, wherever the pointer was let go.
    EXPECT_EQ(r.log, (std::vector<std::string>{"front:ended:front", "layer:ended:front", "stage:ended:front"}));
}

TEST(Touch, TransparentObjectsCatchTouchesHiddenAndUntouchableOnesNever) {
    // Each case changes one property of top or its parent; the target then tells whether the touch
    // reached top or fell through to under.
    struct Case {
        const char* what;
        std::function<void(Quad&, Sprite&)> setUp;
        const char* expectedTarget;
    };
    const Case cases[] = {
        {"alpha 0 still hit", [](Quad& q, Sprite&) { q.setAlpha(0); }, "top"},
        {"invisible is not hit", [](Quad& q, Sprite&) { q.setVisible(false); }, "under"},
        {"untouchable is not hit", [](Quad& q, Sprite&) { q.setTouchable(false); }, "under"},
        {"untouchable parent hides its subtree", [](Quad&, Sprite& p) { p.setTouchable(false); }, "under"},
        {"a disposed object is not hit", [](Quad& q, Sprite&) { q.dispose(); }, "under"},
    };
    for (auto& c : cases) {
        // A new harness for each case, since the changes, disposal among them, stay with the tree.
        testing_support::Harness h;
        auto under = quadAt(0, 0, 100, 100, "under");
        auto parent = Sprite::create();
        auto top = quadAt(0, 0, 100, 100, "top");
        parent->addChild(top);
        h.stage()->addChild(under);
        // Added after under and covering the same area, so top wins unless the case rules it out.
        h.stage()->addChild(parent);
        c.setUp(*top, *parent);
        Recorder r;
        r.listen(h.stage(), "stage");
        h.pointer(K::PointerDown, 20, 20);
        h.frames(1);
        // Stops here when nothing was logged, as the next line reads the first entry.
        ASSERT_EQ(r.log.size(), 1u) << c.what;
        EXPECT_EQ(r.log[0], std::string("stage:began:") + c.expectedTarget) << c.what;
    }
}

TEST(Touch, MovesHoverAndEmptyStage) {
    testing_support::Harness h;
    auto q = quadAt(100, 100, 50, 50, "q");
    h.stage()->addChild(q);
    h.stage()->setName("stage");
    Recorder r;
    r.listen(h.stage(), "s");
    h.pointer(K::Hover, 110, 110);
    h.pointer(K::Hover, 10, 10);
    h.pointer(K::PointerDown, 120, 120);
    h.pointer(K::PointerMove, 500, 500);
    h.pointer(K::PointerUp, 500, 500);
    // One frame handles the five queued events one by one and in order. The move and the release
    // at (500, 500) are off the quad but still belong to q, where the press began.
    h.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"s:hover:q", "s:hover:stage", "s:began:q", "s:moved:q", "s:ended:q"}));
}

TEST(Touch, TheTreeIsHitTestedAsItIsWhenTheFrameRuns) {
    testing_support::Harness h;
    auto q = quadAt(0, 0, 50, 50, "q");
    h.stage()->addChild(q);
    Recorder r;
    r.listen(h.stage(), "s");
    h.pointer(K::PointerDown, 10, 10);
    q->setX(300);  // moved away before the frame that handles the touch
    h.frames(1);
    // The name is read when the event is handled, so naming the stage now does not change the
    // entry already logged.
    h.stage()->setName("stage");
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0], "s:began:");  // the stage (unnamed then) itself
}

TEST(Touch, APressWhoseReleaseWasLostDoesNotSwallowTheNextOne) {
    testing_support::Harness h;
    auto a = quadAt(0, 0, 50, 50, "a");
    auto b = quadAt(100, 0, 50, 50, "b");
    h.stage()->addChild(a);
    h.stage()->addChild(b);
    Recorder r;
    r.listen(h.stage(), "s");
    h.pointer(K::PointerDown, 10, 10);
    h.frames(1);
    h.gyrfal->stop();  // deactivated: the release arrives while nothing renders
    h.pointer(K::PointerUp, 10, 10);
    h.frames(1);
    h.gyrfal->start();
    h.pointer(K::PointerDown, 110, 10);
    h.frames(1);
    // The end of a's touch must come before the new press; otherwise b's press would be taken as
    // part of the old touch.
    EXPECT_EQ(r.log, (std::vector<std::string>{"s:began:a", "s:ended:a", "s:began:b"}));
}

TEST(Touch, StopPropagationEndsTheBubbling) {
    testing_support::Harness h;
    auto q = quadAt(0, 0, 50, 50, "q");
    h.stage()->addChild(q);
    Recorder r;
    // Registered ahead of the recorder on the same quad, which still logs: stopping propagation
    // keeps the event from the parents, not from q's other listeners.
    q->addEventListener(events::Touch, [](runtime::Event& e) { e.stopPropagation(); });
    r.listen(q, "q");
    r.listen(h.stage(), "stage");
    h.pointer(K::PointerDown, 10, 10);
    h.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"q:began:q"}));
}

TEST(Touch, LetterboxedWindowsMapPointsIntoTheDesignSpace) {
    // 1920 x 1080: the design space is scaled by 1.40625 and centred with side bars.
    testing_support::Harness h(1920, 1080);
    // Fills the bottom right corner of the 1024 by 768 design space: 1000 + 24 and 700 + 68.
    auto q = quadAt(1000, 700, 24, 68, "corner");
    h.stage()->addChild(q);
    Recorder r;
    r.listen(h.stage(), "s");
    // The harness takes design points here. Read as window pixels, (1010, 760) would map to about
    // (548, 540) and miss the quad.
    h.pointer(K::PointerDown, 1010, 760);
    runtime::BackendEvent outside{K::PointerDown};  // in the left bar: outside the stage
    h.frames(1);
    h.pointer(K::PointerUp, 1010, 760);
    h.frames(1);
    outside.x = 10;
    outside.y = 500;
    // Queued directly, so x is in window pixels. The design space is 1440 pixels wide here, which
    // leaves bars of 240, and 10 falls in the left one; the log gains no entry.
    h.backend->queue(outside);
    h.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"s:began:corner", "s:ended:corner"}));
}

TEST(Touch, AViewportSetByTheGameIsUsedForDrawingAndInput) {
    // A cropping fit: the design space is larger than the window and reaches past its top.
    testing_support::Harness h(1024, 600);
    // At scale 1 the 768 high space overhangs the 600 high window by 168, 84 above and 84 below.
    h.gyrfal->setViewPort(Rectangle{0, -84, 1024, 768});
    auto q = quadAt(0, 84, 10, 10, "top-left visible");
    h.stage()->addChild(q);
    Recorder r;
    r.listen(h.stage(), "s");
    runtime::BackendEvent down{K::PointerDown};
    down.x = 5;  // window pixels: the top-left corner of the window
    down.y = 5;
    // Window (5, 5) maps to design (5, 89), inside the quad's 84 to 94.
    h.backend->queue(down);
    h.frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"s:began:top-left visible"}));
    EXPECT_FLOAT_EQ(h.renderer->frameInfo().offsetY, -84);
    EXPECT_FLOAT_EQ(h.gyrfal->contentScaleFactor(), 1);
    EXPECT_EQ(h.gyrfal->viewPort(), (Rectangle{0, -84, 1024, 768}));
    h.gyrfal->setViewPort(std::nullopt);  // back to the automatic fit
    h.frames(1);
    // The automatic fit takes the smaller of 1024 / 1024 and 600 / 768, so that the whole design
    // space is visible.
    EXPECT_FLOAT_EQ(h.gyrfal->contentScaleFactor(), 600.0f / 768);
}

TEST(Touch, AHandlerThatRemovesItsObjectStillFinishesAndTheEventGoesOn) {
    testing_support::Harness h;
    auto layer = Sprite::create();
    auto q = quadAt(0, 0, 50, 50, "q");
    layer->addChild(q);
    h.stage()->addChild(layer);
    std::vector<std::string> log;
    // A raw pointer is captured because q is reset below, and a shared one would make the quad own
    // itself through its listener. Reading the name after the removal works because the dispatch
    // keeps the object alive until the handler returns.
    q->addEventListener(events::Touch, [&, raw = q.get()](runtime::Event&) {
        raw->removeFromParent(true);
        log.push_back("handler finished on " + raw->name());
    });
    q.reset();  // the layer held the last reference
    layer->addEventListener(events::Touch, [&](runtime::Event&) { log.push_back("layer"); });
    h.pointer(K::PointerDown, 10, 10);
    h.frames(1);
    // The layer is still told although the quad has left it, so the bubbling does not depend on
    // the parent link surviving the handler.
    EXPECT_EQ(log, (std::vector<std::string>{"handler finished on q", "layer"}));
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
