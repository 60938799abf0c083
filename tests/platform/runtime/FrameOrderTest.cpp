// The order of work inside one frame, and the frame-timing rules the game relies on.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <new>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Harness.h"
#include "runtime/WorkerPool.h"
#include "gyrfal/Quad.h"
#include "tween/Tweenable.h"

namespace {

using runtime::BackendEvent;
using Log = std::vector<std::string>;

// Runs whole application frames against a headless backend and a recording renderer, and checks
// the order of the steps, the limits on passed time, and when timers, delays, tweens and
// completions fire. Callbacks append to a log or change counters captured by reference, a run of
// frames moves time on, and the expectations then read what was left behind. Work has to be
// registered or queued before the frame that should run it. The two logging subclasses write
// presenting and drawing into the same log as the callbacks, then hand on to their base class.
class LoggingBackend : public backend::HeadlessBackend {
public:
    explicit LoggingBackend(Log& log) : _log(log) {}
    void present() override {
        _log.push_back("present");
        HeadlessBackend::present();
    }

private:
    // Held by reference, so the log must outlive the backend; the test declares it first for that
    // reason.
    Log& _log;
};

class LoggingRenderer : public gyrfal::RecordingRenderer {
public:
    explicit LoggingRenderer(Log& log) : _log(log) {}
    void beginFrame(const gyrfal::FrameInfo& f) override {
        _log.push_back("draw");
        RecordingRenderer::beginFrame(f);
    }

private:
    Log& _log;
};

// Puts one logging callback on each step and runs a single frame. Registration order differs on
// purpose from the expected order: the touch listener is added first but logs eighth, after the
// poller.
TEST(FrameOrder, EveryStepRunsInItsPlace) {
    Log log;
    auto backendOwned = std::make_unique<LoggingBackend>(log);
    // Ownership moves into the application below, so this plain pointer is kept for queueing
    // events and is good only while app lives.
    auto* backend = backendOwned.get();
    runtime::Application::Options o;
    o.seed = 3;
    o.fixedStep = 1.0 / 60;
    runtime::Application app(std::move(backendOwned), o);
    auto renderer = std::make_shared<LoggingRenderer>(log);
    auto gyrfal = gyrfal::Gyrfal::create(renderer);
    app.setGpuLayer(gyrfal);

    auto quad = gyrfal::Quad::create(100, 100);
    gyrfal->stage()->addChild(quad);
    quad->addEventListener(gyrfal::events::Touch, [&](runtime::Event&) { log.push_back("touch"); });
    gyrfal->stage()->addEventListener(gyrfal::events::EnterFrame, [&](runtime::Event&) { log.push_back("stage frame"); });
    app.addEventListener(runtime::Application::Deactivate, [&](runtime::Event&) { log.push_back("backend events"); });
    app.addEventListener(runtime::Application::EnterFrame, [&](runtime::Event&) { log.push_back("native frame"); });
    app.setTimeout([&] { log.push_back("timer"); }, 0);
    auto record = std::make_shared<tween::PropertyRecord>();
    // A tween of one frame completes within the single frame run here, so its update logs exactly
    // once.
    app.tweens().to(record, 1, tween::Tween::Clock::Frames)->animate("v", 1).onUpdate([&] { log.push_back("tween"); });
    app.delayNative([&] { log.push_back("native delay"); });
    app.completions().post([&] { log.push_back("completion"); });
    app.addPoller([&] { log.push_back("poller"); });
    gyrfal->juggler()->delayedCall([&] { log.push_back("frame clock"); }, 0);
    gyrfal->delay([&] { log.push_back("gpu delay"); });
    app.nativeDraw().add([&] { log.push_back("native layer"); });
    // The lost focus comes out as the Deactivate event, which is what logs "backend events".
    backend->queue({BackendEvent::Kind::FocusLost});
    BackendEvent down{BackendEvent::Kind::PointerDown};
    // The point 10,10 falls inside the 100 by 100 quad, so the press reaches the quad's touch
    // listener.
    down.x = down.y = 10;
    backend->queue(down);

    app.runFrame();
    // Comparing the whole log also catches a step that runs twice or not at all, not just one out
    // of place.
    EXPECT_EQ(log, (Log{"backend events", "timer", "native frame", "tween", "native delay", "completion", "poller",
                        "touch", "frame clock", "stage frame", "gpu delay", "draw", "native layer", "present"}));
    // Locals are destroyed in reverse order, so the gyrfal handle goes before app; the layer is
    // detached while both still exist.
    app.setGpuLayer(nullptr);
}

// The native EnterFrame event carries the passed seconds as a double. Values are compared exactly:
// 5.0 becomes 0.1, -1.0 becomes 0.0, and a call without an argument gives 1/60.
TEST(FrameOrder, PassedTimeIsClampedAndTheFixedStepIsExact) {
    testing_support::Harness h;
    std::vector<double> passed;
    h.app->addEventListener(runtime::Application::EnterFrame,
                            [&](runtime::Event& e) { passed.push_back(std::any_cast<double>(e.data())); });
    h.app->runFrame(5.0);    // a stalled window
    h.app->runFrame(-1.0);   // a clock that went back
    h.app->runFrame();       // the fixed step
    // Even the frame of zero length must send its event; stopping here also keeps the indexing
    // below in range.
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0], 0.1);
    EXPECT_EQ(passed[1], 0.0);
    EXPECT_EQ(passed[2], 1.0 / 60);
}

// Blocks the GPU step in two ways, first by stopping the layer and then by making the renderer not
// ready, while application frames go on.
TEST(FrameOrder, NoGpuStepWithoutAContextOrWhileStopped) {
    testing_support::Harness h;
    int stageFrames = 0, gpuDelays = 0;
    h.stage()->addEventListener(gyrfal::events::EnterFrame, [&](runtime::Event&) { ++stageFrames; });
    h.gyrfal->stop();
    h.gyrfal->delay([&] { ++gpuDelays; });
    h.frames(3);
    EXPECT_EQ(stageFrames, 0);
    EXPECT_EQ(gpuDelays, 0);
    EXPECT_EQ(h.renderer->framesDrawn(), 0);
    h.gyrfal->start();
    h.renderer->setReady(false);  // the context is gone
    h.frames(1);
    EXPECT_EQ(stageFrames, 0);
    // Five application frames run in this test, but only the last has a GPU step, so the stage
    // count ends at 1 with no catching up.
    h.renderer->setReady(true);
    h.frames(1);
    EXPECT_EQ(stageFrames, 1);
    EXPECT_EQ(gpuDelays, 1);  // a delay requested while nothing rendered waits for the first GPU frame
}

// A frame-counted tween or delay of n frames completes on the first frame at which at least
// max(n, 1) frames have passed, on each of the three frame clocks.
struct FrameCase {
    // May be fractional: 2.5 frames have not passed after frame 2 but have after frame 3. Zero
    // still takes one frame.
    double frames;
    int expectedFrame;
};

class FrameCounted : public ::testing::TestWithParam<FrameCase> {};

// Schedules the same length as a tween, a native delay and a GPU delay before frame 1, and each
// callback stores the frame count at which it ran.
TEST_P(FrameCounted, CompletesOnTheFirstFrameWithEnoughFramesPassed) {
    const auto c = GetParam();
    testing_support::Harness h;
    // Zero stands for "never ran", since the first frame already counts as 1.
    int tweenDone = 0, nativeDone = 0, gpuDone = 0, insideDone = 0, requestedAt = 0;
    auto record = std::make_shared<tween::PropertyRecord>();
    h.app->tweens()
        .to(record, c.frames, tween::Tween::Clock::Frames)
        ->animate("v", 1)
        .onComplete([&] { tweenDone = static_cast<int>(h.app->frameCount()); });
    h.app->delayNative([&] { nativeDone = static_cast<int>(h.app->frameCount()); }, c.frames);
    h.gyrfal->delay([&] { gpuDone = static_cast<int>(h.app->frameCount()); }, c.frames);
    // Requested from inside frame 2's native listeners: counts from the frame after.
    h.app->addEventListener(runtime::Application::EnterFrame, [&](runtime::Event&) {
        // The listener runs in each frame, so this guard schedules the inner delay just once.
        // Native delays are handled later in the same frame, so counting frame 2 itself would end
        // a delay of 1 too early: it must end in frame 3.
        if (h.app->frameCount() != 2) return;
        requestedAt = 2;
        h.app->delayNative([&] { insideDone = static_cast<int>(h.app->frameCount()); }, c.frames);
    });
    // The latest expected completion is the inner delay of 2.5 or 3 frames, at 2 + 3 = 5, so eight
    // frames cover each case.
    h.frames(8);
    EXPECT_EQ(tweenDone, c.expectedFrame);
    EXPECT_EQ(nativeDone, c.expectedFrame);
    EXPECT_EQ(gpuDone, c.expectedFrame);
    EXPECT_EQ(insideDone, requestedAt + c.expectedFrame);
    EXPECT_EQ(record->get("v"), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameCounted,
                         ::testing::Values(FrameCase{0, 1}, FrameCase{0.5, 1}, FrameCase{1, 1}, FrameCase{2, 2},
                                           FrameCase{2.5, 3}, FrameCase{3, 3}),
                         [](const ::testing::TestParamInfo<FrameCase>& i) { return "case" + std::to_string(i.index); });

TEST(FrameOrder, TimersRunInDueOrderAndIntervalsDoNotBurst) {
    testing_support::Harness h;
    std::vector<std::string> log;
    // Created in this order, due in the other: 50 ms before 30 ms.
    h.app->setTimeout([&] { log.push_back("50"); }, 50);
    h.app->setTimeout([&] { log.push_back("30"); }, 30);
    int ticks = 0;
    int interval = h.app->setInterval([&] { ++ticks; }, 100);
    h.frames(3);  // 50 ms: both one-shots are due in frame 3
    EXPECT_EQ(log, (std::vector<std::string>{"30", "50"}));
    // The clock goes from 50 ms to 150 ms and then to 250 ms, and each of these long frames gives
    // one tick of the 100 ms interval.
    h.app->runFrame(0.1);  // a long frame may not fire the interval twice
    h.app->runFrame(0.1);
    EXPECT_EQ(ticks, 2);
    h.app->clearTimer(interval);
    // Twenty frames are about 333 ms, enough for three more ticks had the interval survived.
    h.frames(20);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(log.size(), 2u);
    // One-shot timers leave the list by themselves after firing; the interval left through
    // clearTimer.
    EXPECT_EQ(h.app->numTimers(), 0u);
}

// Both timers are due in frame 1, at about 16.7 ms, so clearing must also reach a timer that is
// already due.
TEST(FrameOrder, ATimerClearedByAnEarlierOneOfTheSameFrameDoesNotRun) {
    testing_support::Harness h;
    int second = 0;
    // Declared ahead and captured by reference, because the first callback is made before the
    // second timer has an id.
    int id2 = 0;
    h.app->setTimeout([&] { h.app->clearTimer(id2); }, 10);
    id2 = h.app->setTimeout([&] { ++second; }, 10);
    h.frames(2);
    EXPECT_EQ(second, 0);
}

// The inner callback is posted while completions are being run. It must wait for frame 2, so work
// that posts more work cannot hold up a frame; the third frame would show a repeat.
TEST(FrameOrder, CompletionsPostedDuringTheStepWaitForTheNextFrame) {
    testing_support::Harness h;
    std::vector<long> at;
    h.app->completions().post([&] {
        at.push_back(h.app->frameCount());
        h.app->completions().post([&] { at.push_back(h.app->frameCount()); });
    });
    h.frames(3);
    EXPECT_EQ(at, (std::vector<long>{1, 2}));
}

TEST(FrameOrder, AFailingStepIsLoggedAndTheFrameGoesOn) {
    testing_support::Harness h;
    // Must exist before the failing frames run, as the expectations at the end search what it
    // caught.
    runtime::DebugLog::Capture capture;
    // Set by the completion queued behind the failing one, not by any drawing.
    bool drawn = false;
    h.app->setTimeout([] { throw std::runtime_error("boom"); }, 0);
    h.app->completions().post([] { throw std::runtime_error("bad completion"); });
    h.app->completions().post([&] { drawn = true; });
    h.frames(1);
    // Errors inside the GPU step stay inside their piece of work.
    int laterCalls = 0;
    auto record = std::make_shared<tween::PropertyRecord>();
    h.gyrfal->juggler()->delayedCall([] { throw std::runtime_error("bad delayed call"); }, 0);
    // Queued behind a call that throws, so it runs only if the error is caught for each call and
    // not around the whole juggler.
    h.gyrfal->juggler()->delayedCall([&] { ++laterCalls; }, 0);
    h.app->tweens().to(record, 1, tween::Tween::Clock::Frames)->animate("a", 1).onComplete([] { throw std::runtime_error("bad tween"); });
    // Completes in the same frame as the failing tween; together with the delayed call above it
    // brings laterCalls to 2.
    h.app->tweens().to(record, 1, tween::Tween::Clock::Frames)->animate("b", 1).onComplete([&] { ++laterCalls; });
    h.stage()->addEventListener(gyrfal::events::EnterFrame, [](runtime::Event&) { throw std::runtime_error("bad listener"); });
    h.frames(1);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(laterCalls, 2);
    // The tween whose callback threw must be removed as well, or it would stay behind in the list.
    EXPECT_EQ(h.app->tweens().numTweens(), 0u);
    EXPECT_TRUE(capture.contains("bad delayed call"));
    EXPECT_TRUE(capture.contains("bad tween"));
    EXPECT_TRUE(capture.contains("bad listener"));
    EXPECT_TRUE(capture.contains("boom"));
    EXPECT_TRUE(capture.contains("bad completion"));
    // The stage listener throws before the draw step of frame 2, and that frame must still be
    // drawn.
    EXPECT_EQ(h.renderer->framesDrawn(), 2);
}

TEST(FrameOrder, RunningOutOfMemoryEndsTheRunWithTheReason) {
    // Wherever it happens (a load arriving, a timer, the GPU frame), it is no frame error to
    // log and pass over: a half-loaded game would stay on the screen.
    struct Case {
        const char* where;
        // Called once the harness and log capture exist; it only plants the failure, and the
        // frames run afterwards.
        std::function<void(testing_support::Harness&)> arm;
    };
    const Case cases[] = {
        {"completions", [](auto& h) { h.app->completions().post([] { throw std::bad_alloc(); }); }},
        {"timers", [](auto& h) { h.app->setTimeout([] { throw std::bad_alloc(); }, 0); }},
        {"GPU frame", [](auto& h) { h.gyrfal->juggler()->delayedCall([] { throw std::bad_alloc(); }, 0); }},
        // A worker (a picture's decoding, say) has no frame around it: it stops the run as well.
        {"a worker thread", [](auto&) {
             // The pool is given no link to the harness, yet the failure must show in this
             // application after the following frames.
             runtime::WorkerPool pool(1);
             std::promise<void> begun;
             pool.run([&] {
                 begun.set_value();
                 throw std::bad_alloc();
             });
             begun.get_future().wait();  // the pool's end then waits for the job
         }},
    };
    // A fresh harness for each case keeps a failure recorded by one from passing for the next
    // one's.
    for (const auto& c : cases) {
        testing_support::Harness h;
        runtime::DebugLog::Capture capture;
        c.arm(h);
        h.frames(2);
        // Asserted, not just expected, because the next check dereferences the failure.
        ASSERT_TRUE(h.app->failure()) << c.where;
        EXPECT_NE(h.app->failure()->find("out of memory in"), std::string::npos) << *h.app->failure();
        EXPECT_TRUE(h.app->quitRequested()) << c.where;
        EXPECT_TRUE(capture.contains("the run cannot go on: out of memory")) << c.where;
    }
}

// Press and release arrive in one frame. The click goes out while backend events are handled,
// before the timer; the two touches, one for each event, wait for the GPU step.
TEST(FrameOrder, NativeClicksGoOutAtTheBackendStepBeforeTheTouch) {
    testing_support::Harness h;
    std::vector<std::string> log;
    h.app->addEventListener(runtime::Application::Click, [&](runtime::Event& e) {
        // The cast needs exactly a pair of floats and throws for anything else.
        auto p = std::any_cast<std::pair<float, float>>(e.data());
        log.push_back("click " + std::to_string(int(p.first)) + "," + std::to_string(int(p.second)));
    });
    h.stage()->addEventListener(gyrfal::events::Touch, [&](runtime::Event&) { log.push_back("touch"); });
    h.app->setTimeout([&] { log.push_back("timer"); }, 0);
    BackendEvent up{BackendEvent::Kind::PointerUp};
    up.x = 30;
    up.y = 40;
    h.pointer(BackendEvent::Kind::PointerDown, 30, 40);
    h.backend->queue(up);
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"click 30,40", "timer", "touch", "touch"}));
}

TEST(FrameOrder, ActivateAndDeactivateOncePerTransition) {
    testing_support::Harness h;
    std::vector<std::string> log;
    h.app->addEventListener(runtime::Application::Activate, [&](runtime::Event&) { log.push_back("activate"); });
    h.app->addEventListener(runtime::Application::Deactivate, [&](runtime::Event&) { log.push_back("deactivate"); });
    using K = BackendEvent::Kind;
    // The application starts active, so the first FocusGained sends nothing. FocusLost
    // deactivates, and Minimized and the second FocusLost add nothing. Restored and FocusGained
    // give one activate between them, and the last Minimized deactivates again.
    for (K k : {K::FocusGained, K::FocusLost, K::Minimized, K::FocusLost, K::Restored, K::FocusGained, K::Minimized})
        h.backend->queue({k});
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
    EXPECT_FALSE(h.app->active());
}

// Schedules work with one owner on each kind of clock, list and listener, cancels that owner, and
// checks that nothing of it runs.
TEST(FrameOrder, AnOwnersScopeCancelsEverythingItScheduled) {
    testing_support::Harness h;
    int battle = 0, other = 0;
    // Only the address serves as the owner's identity; the value of battle plays no part.
    const void* scope = &battle;
    int fired = 0;
    auto record = std::make_shared<tween::PropertyRecord>();
    h.app->setTimeout([&] { ++fired; }, 10, scope);
    h.app->setInterval([&] { ++fired; }, 10, scope);
    h.app->delayNative([&] { ++fired; }, 2, scope);
    h.app->tweens().to(record, 0.1)->animate("v", 5).setOwner(scope);
    h.app->addPoller([&] { ++fired; }, scope);
    h.app->addEventListener(runtime::Application::EnterFrame, [&](runtime::Event&) { ++fired; }, scope);
    h.gyrfal->juggler()->delayedCallOwned(scope, [&] { ++fired; }, 0.05);
    h.gyrfal->juggler()->tween(record, 0.1, "linear", scope)->animate("w", 3);
    h.gyrfal->delay([&] { ++fired; }, 2, scope);
    // Has no owner, so it must survive the cancelling and shows that timers still run.
    h.app->setTimeout([&] { ++other; }, 10);
    h.app->cancelOwner(scope);
    h.app->cancelOwner(scope);  // a teardown may run twice
    // Twelve frames are 0.2 s, longer than the longest cancelled item at 0.1 s.
    h.frames(12);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(record->get("v"), 0.0);
    // The property must not exist at all: a cancelled tween may not even leave a start value
    // behind.
    EXPECT_FALSE(record->getProperty("w").has_value());
}

}  // namespace
