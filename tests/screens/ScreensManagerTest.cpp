// The screen manager on the headless display framework: the first screen, the gate's timing,
// easing and layering, touches during a switch, re-entrant and failing switches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/Harness.h"
#include "GameEnv.h"
#include "gyrfal/Quad.h"
#include "gyrfal/TouchEvent.h"
#include "runtime/DebugLog.h"
#include "screens/HudPanel.h"
#include "screens/IScreens.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"

namespace {

using K = runtime::BackendEvent::Kind;

// A screen that writes what happens to it into a shared journal and puts one touchable quad
// into the manager's container.
class JournalScreen : public IScreens {
public:
    // Journal and manager pointer are both held by reference. The pointer is read when a screen is
    // built, not when it is constructed, so one screen object follows whatever manager the
    // fixture's raw points to at that moment. Both referents must outlive the screen.
    JournalScreen(std::string name, std::vector<std::string>& journal, ScreensManager*& manager)
        : _name(std::move(name)), _journal(journal), _manager(manager) {}

    std::optional<std::string> id() const override { return _name; }
    // The journal entry comes first and onInit last, so a callback that throws or asks for another
    // screen still leaves "init" on record and the quad in the layer. The manager must have made
    // its container before calling this, since the quad goes straight into it.
    void initScreen() override {
        _journal.push_back("init " + _name);
        auto layer = _manager->container();
        layer->addChild(quad = gyrfal::Quad::create(1024, 768, 0x204060));
        quad->addEventListener(gyrfal::events::Touch, [this](const runtime::Event& e) {
            auto& touch = static_cast<const gyrfal::TouchEvent&>(e);
            // Only the Began phase is written down, so a finger going down and up leaves one
            // entry, not two.
            if (touch.getTouch(quad.get(), gyrfal::TouchPhase::Began)) _journal.push_back("touch " + _name);
        });
        if (onInit) onInit();
    }
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    void exit(const gyrfal::TouchEvent* = nullptr) override {}
    // Journals before running onRemove, so a removal that throws is still seen to have been
    // attempted.
    void remove() override {
        _journal.push_back("remove " + _name);
        if (onRemove) onRemove();
    }

    std::function<void()> onInit, onRemove;
    std::shared_ptr<gyrfal::Quad> quad;

private:
    std::string _name;
    std::vector<std::string>& _journal;
    ScreensManager*& _manager;
};

// Keeps a bare stage of root and HUD, four unshown screens and one shared journal. Tests step the
// harness frame by frame, then compare the journal's order with the stage's children.
class ScreensManagerTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        root = gyrfal::Sprite::create();
        h.stage()->addChild(root);  // the framework's root object at index 0
        manager = std::make_unique<ScreensManager>();
        raw = manager.get();
        // The HUD has to be on the stage before the first screen, so that tests can see the
        // container slipped in beneath it at index 1.
        manager->hudPanel();
        a = screen("A");
        b = screen("B");
        c = screen("C");
        d = screen("D");
    }
    void TearDown() override {
        // The manager goes first, while the stage it works on still has its children.
        manager.reset();
        // The harness and journal are not recreated when a test calls TearDown and SetUp itself,
        // so the stage must be emptied here for the next root to land at index 0.
        h.stage()->removeChildren(0, -1, true);
        GameTest::TearDown();
    }
    std::shared_ptr<JournalScreen> screen(const std::string& name) {
        return std::make_shared<JournalScreen>(name, journal, raw);
    }
    // Looks at the topmost child only: null means that no gate is on top, not that none exists.
    // Use countNamed to search the whole stage.
    std::shared_ptr<gyrfal::DisplayObject> gate() const {
        auto top = h.stage()->getChildAt(h.stage()->numChildren() - 1);
        return top && top->name() == "gate" ? top : nullptr;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (auto& child : h.stage()->children()) n += child->name() == name;
        return n;
    }
    // The stage from the bottom: root, one container, HUD, and nothing else.
    void expectIdleStage() const {
        auto& kids = h.stage()->children();
        // A wrong count ends this helper before the indexed reads below, but the calling test
        // carries on.
        ASSERT_EQ(kids.size(), 3u);
        EXPECT_EQ(kids[0], root);
        EXPECT_EQ(kids[1], manager->container());
        EXPECT_EQ(kids[2], manager->hudPanel());
        EXPECT_FALSE(manager->switching());
    }
    // Down and up get a frame each, so a tap moves the clock on by two frames. Tests that count
    // frames of a switch must include them.
    void tap(float x, float y) {
        h.pointer(K::PointerDown, x, y);
        h.frames(1);
        h.pointer(K::PointerUp, x, y);
        h.frames(1);
    }

    // Declared first and therefore destroyed last, after the manager and the display objects that
    // live on its stage. The journal likewise outlives the screens that refer to it.
    testing_support::Harness h;
    std::shared_ptr<gyrfal::Sprite> root;
    std::unique_ptr<ScreensManager> manager;
    ScreensManager* raw = nullptr;
    std::vector<std::string> journal;
    std::shared_ptr<JournalScreen> a, b, c, d;
    static constexpr int kHalfSecond = 30;  // frames of 1/60 s in GATE_CLOSE_TIME
};

TEST_F(ScreensManagerTest, FirstScreenIsShownAtOnceWithoutGateOrRemove) {
    EXPECT_EQ(manager->getScreen(), nullptr);
    EXPECT_EQ(manager->container(), nullptr);
    // Root and HUD only; the container does not exist until a screen is set, and then pushes the
    // HUD from index 1 to 2.
    ASSERT_EQ(h.stage()->numChildren(), 2);
    EXPECT_EQ(h.stage()->getChildAt(1), manager->hudPanel());

    manager->setScreen(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A"}));
    EXPECT_EQ(manager->getScreen(), a);
    EXPECT_EQ(h.stage()->getChildAt(1), manager->container());
    EXPECT_EQ(a->quad->parent(), manager->container().get());
    EXPECT_EQ(gate(), nullptr);
    expectIdleStage();
}

TEST_F(ScreensManagerTest, GateFadesInHalfASecondSwapsLayersThenFadesOut) {
    manager->setScreen(a);
    auto oldLayer = manager->container();
    journal.clear();

    manager->setScreen(b);
    ASSERT_NE(gate(), nullptr);
    // This reference keeps the gate object alive after it leaves the stage, so its alpha and
    // disposed state can still be read at the end.
    auto g = gate();
    EXPECT_EQ(g->alpha(), 0);
    EXPECT_EQ(g->width(), 1024);
    EXPECT_EQ(g->height(), 768);
    EXPECT_TRUE(manager->switching());

    // Closing: alpha rises along "easeOut" (ahead of a straight line), nothing swapped yet.
    float last = 0;
    // Runs 29 of the 30 closing frames, leaving the swap to the single frame stepped after the
    // loop. At frame 15 a straight line would give 0.5, so a value above 0.6 shows the curve
    // running ahead.
    for (int f = 1; f < kHalfSecond; ++f) {
        h.frames(1);
        EXPECT_GE(g->alpha(), last) << "frame " << f;
        last = g->alpha();
        if (f == kHalfSecond / 2) {
            EXPECT_GT(g->alpha(), 0.6f);
        }
    }
    EXPECT_LT(g->alpha(), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager->getScreen(), a);

    // Fully black: the old layer is disposed, the old screen removed, the new one built.
    h.frames(1);
    // Frame 30 does everything at once: the gate turns opaque and the layers and screens change
    // under it, so no half-built state is visible.
    EXPECT_EQ(g->alpha(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"remove A", "init B"}));
    EXPECT_TRUE(oldLayer->disposed());
    EXPECT_EQ(oldLayer->parent(), nullptr);
    EXPECT_TRUE(a->quad->disposed());
    EXPECT_NE(manager->container(), oldLayer);
    EXPECT_EQ(h.stage()->getChildAt(1), manager->container());
    EXPECT_EQ(b->quad->parent(), manager->container().get());
    EXPECT_EQ(gate(), g);  // the gate stays above the new layer and the HUD

    // Opening: alpha falls along "easeIn" (behind a straight line), then the gate goes.
    last = 1;
    // Again 29 frames, with the gate required on top in each. At frame 15 a straight fall would be
    // at 0.5; still being above 0.6 shows the slow start of this curve.
    for (int f = 1; f < kHalfSecond; ++f) {
        h.frames(1);
        ASSERT_EQ(gate(), g) << "frame " << f;
        EXPECT_LE(g->alpha(), last);
        last = g->alpha();
        if (f == kHalfSecond / 2) {
            EXPECT_GT(g->alpha(), 0.6f);
        }
    }
    EXPECT_GT(g->alpha(), 0);
    h.frames(1);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(g->disposed());
    expectIdleStage();
    EXPECT_EQ(journal, (std::vector<std::string>{"remove A", "init B"}));
}

TEST_F(ScreensManagerTest, TouchesReachNothingWhileTheGateIsUp) {
    manager->setScreen(a);
    tap(500, 400);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "touch A"}));
    journal.clear();

    manager->setScreen(b);
    tap(500, 400);  // gate still transparent: it takes the touch all the same
    // The tap above used 2 frames, so 28 more make the 30 of the closing half, and the next tap
    // falls in the first frames of opening.
    h.frames(kHalfSecond - 2);
    tap(10, 10);    // black, B just built below it
    EXPECT_EQ(journal, (std::vector<std::string>{"remove A", "init B"}));
    // With the second tap's 2 frames this comes to 62 since the switch began, past the 60 that
    // both halves take.
    h.frames(kHalfSecond);
    ASSERT_EQ(gate(), nullptr);
    tap(500, 400);
    EXPECT_EQ(journal.back(), "touch B");
}

TEST_F(ScreensManagerTest, SwitchToTheCurrentScreenRebuildsItInANewLayer) {
    manager->setScreen(a);
    // Holding the old layer keeps its address in use, so the later inequality can't be upset by a
    // new layer allocated in the same place.
    auto firstLayer = manager->container();
    manager->setScreen(a);
    h.frames(2 * kHalfSecond);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "remove A", "init A"}));
    EXPECT_NE(manager->container(), firstLayer);
    EXPECT_TRUE(firstLayer->disposed());
    expectIdleStage();
}

TEST_F(ScreensManagerTest, ChangesAskedForDuringASwitchWaitAndRunOneAtATime) {
    // One row per moment at which a second change can be asked for. The expected journal starts
    // after A has been built.
    struct Case {
        const char* name;
        std::function<void(ScreensManagerTest&)> ask;  // runs after setScreen(b) from A
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"while closing",
         [](ScreensManagerTest& t) {
             t.h.frames(5);
             t.manager->setScreen(t.c);
         },
         {"remove A", "init B", "remove B", "init C"}},
        {"the newest of several waits",
         [](ScreensManagerTest& t) {
             t.manager->setScreen(t.c);
             t.h.frames(kHalfSecond + 3);  // black, then opening
             // 33 frames in, B is built and the gate is 3 frames into opening, with C still
             // waiting. D takes C's place, so C is never initialised.
             t.manager->setScreen(t.d);
         },
         {"remove A", "init B", "remove B", "init D"}},
        {"from the new screen's initScreen",
         [](ScreensManagerTest& t) { t.b->onInit = [&t] { t.manager->setScreen(t.c); }; },
         {"remove A", "init B", "remove B", "init C"}},
        {"from the old screen's remove",
         [](ScreensManagerTest& t) { t.a->onRemove = [&t] { t.manager->setScreen(t.d); }; },
         {"remove A", "init B", "remove B", "init D"}},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each row gets a new manager and new screens, so callbacks set by an earlier row are
        // gone. The first row merely repeats the set-up the framework has already done.
        TearDown();
        SetUp();
        manager->setScreen(a);
        // Drops "init A" as well as the entries of earlier rows, which survive the rebuild above.
        journal.clear();
        manager->setScreen(b);
        test.ask(*this);
        int maxGates = 0;
        // Two switches in a row need 120 frames. Running 180 leaves room for an unwanted third
        // switch to show up in the journal.
        for (int f = 0; f < 6 * kHalfSecond; ++f) {
            h.frames(1);
            maxGates = std::max(maxGates, countNamed("gate"));
            EXPECT_LE(countNamed("container"), 1);
        }
        EXPECT_EQ(journal, test.expected);
        EXPECT_EQ(maxGates, 1);
        expectIdleStage();
    }
}

TEST_F(ScreensManagerTest, ChangeFromTheFirstScreensInitWaitsForItToFinish) {
    // Asks for B from inside A's own build. "A built" must come before "remove A", which proves
    // that the request waits until initScreen has returned.
    a->onInit = [this] {
        manager->setScreen(b);
        journal.push_back("A built");
    };
    manager->setScreen(a);
    EXPECT_TRUE(manager->switching());
    h.frames(2 * kHalfSecond);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "A built", "remove A", "init B"}));
    expectIdleStage();
}

TEST_F(ScreensManagerTest, FailingScreenOperationsAreLoggedAndTheGateStillOpens) {
    runtime::DebugLog::Capture log;
    // Thrown after the journal entry and the quad are in place, so the build is recorded as begun
    // even though it fails.
    b->onInit = [] { throw std::runtime_error("no such element AssetNothing"); };
    manager->setScreen(a);
    a->onRemove = [] { throw std::logic_error("remove broke"); };
    manager->setScreen(b);
    h.frames(2 * kHalfSecond);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "remove A", "init B"}));
    EXPECT_TRUE(log.contains("ScreensManager.setScreen() initScreen of B failed: no such element AssetNothing"));
    EXPECT_TRUE(log.contains("ScreensManager.setScreen() remove of A failed: remove broke"));
    // A screen whose build failed still becomes the current one, and the next switch removes it
    // like any other.
    EXPECT_EQ(manager->getScreen(), b);
    expectIdleStage();

    // The next switch works as usual, also from a first screen that failed.
    b->onInit = nullptr;
    manager->setScreen(c);
    h.frames(2 * kHalfSecond);
    EXPECT_EQ(manager->getScreen(), c);
    expectIdleStage();
}

TEST_F(ScreensManagerTest, MissingScreenIsRefusedAndChangesNothing) {
    runtime::DebugLog::Capture log;
    // Refused in both states: here with no screen yet, where no container may appear, and below
    // with A shown, where no gate may rise.
    manager->setScreen(nullptr);
    EXPECT_EQ(manager->container(), nullptr);
    manager->setScreen(a);
    manager->setScreen(nullptr);
    EXPECT_FALSE(manager->switching());
    EXPECT_EQ(manager->getScreen(), a);
    EXPECT_TRUE(log.contains("ScreensManager.setScreen() no such screen"));
    expectIdleStage();
}

TEST_F(ScreensManagerTest, ManySwitchesLeaveOneContainerBelowHudAndPopups) {
    manager->setScreen(a);
    auto popup = gyrfal::Sprite::create();
    popup->setName("popup");
    for (int i = 0; i < 5; ++i) {
        if (i == 2) h.stage()->addChild(popup);
        // Starting from A the order is B, A, B, A, B, so each pass is a real change. The popup
        // joins before the third, leaving three switches that could disturb it.
        manager->setScreen(i % 2 ? a : b);
        h.frames(2 * kHalfSecond);
    }
    // A popup above the HUD stays where it is; the layer stays at index 1.
    auto& kids = h.stage()->children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[1], manager->container());
    EXPECT_EQ(kids[2], manager->hudPanel());
    EXPECT_EQ(kids[3], popup);
}

TEST_F(ScreensManagerTest, ManagerGoneDuringASwitchLeavesNoGateOrCallbacks) {
    manager->setScreen(a);
    manager->setScreen(b);
    h.frames(10);
    // Destroyed 10 frames into closing, before the swap. The frames that follow run beyond a whole
    // switch, so a callback left behind would add "remove A" or "init B" to the journal.
    manager.reset();
    h.frames(2 * kHalfSecond);
    EXPECT_EQ(countNamed("gate"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"init A"}));
}

TEST(HudPanelTest, IsAnEmptyLayerMadeOnceOnTopOfTheStage) {
    testing_support::Harness h;
    ScreensManager manager;
    auto& hud = manager.hudPanel();
    // Compares the addresses of the returned references, so both calls must give the same stored
    // pointer and not merely equal ones.
    EXPECT_EQ(&manager.hudPanel(), &hud);
    EXPECT_EQ(hud->id(), "HUD");
    EXPECT_EQ(hud->numChildren(), 0);
    EXPECT_TRUE(hud->vecItems.empty());
    EXPECT_EQ(hud->selectedItem, nullptr);
    EXPECT_EQ(h.stage()->getChildAt(h.stage()->numChildren() - 1), hud);
    // Removing the HUD, even twice, must not detach it: its parent is still the stage afterwards.
    hud->remove();
    hud->remove();
    EXPECT_EQ(hud->parent(), h.stage().get());
}

}  // namespace
