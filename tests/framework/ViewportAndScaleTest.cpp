// The fit of the design space, the visible edges, the small viewport of older devices, the
// native stage, the asset scale with its "@" paths, and the first-launch crash flag.
#include "FrameworkFakes.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "runtime/Embedded.h"

using framework::ViewRect;

namespace {

class ViewportTest : public fakes::FrameworkTest {};

// The design space is 1024 by 768. "all" takes the smaller of the two side ratios and "no_border"
// the larger. For 1136x640 with "all" that is 640/768 = 0.8333, a width of 853.33 and a left
// margin of 141.33, hence {141, 0, 853, 640}. The margin comes from the unrounded width: from 853
// it would be 141.5. A side of zero or less gives an empty rectangle.
TEST_F(ViewportTest, FitCases) {
    struct Case {
        double w, h;
        const char* scale;
        ViewRect fit;
    } cases[] = {
        {1024, 768, "all", {0, 0, 1024, 768}},      {1024, 768, "no_border", {0, 0, 1024, 768}},
        {1136, 640, "all", {141, 0, 853, 640}},     {800, 480, "no_border", {0, -60, 800, 600}},
        {480, 320, "all", {27, 0, 427, 320}},       {2048, 1536, "all", {0, 0, 2048, 1536}},
        {0, 768, "all", {0, 0, 0, 0}},              {1024, 0, "no_border", {0, 0, 0, 0}},
        {-5, 100, "all", {0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        // The scale word is handed over at initialisation, so each row needs a launch of its own.
        relaunch();
        iniFacade(c.scale);
        EXPECT_EQ(facade().transformViewPort(c.w, c.h), c.fit) << c.w << "x" << c.h << " " << c.scale;
    }
}

TEST_F(ViewportTest, EdgesFollowTheViewport) {
    host->screen = {800, 480};
    iniFacade("no_border");
    createContext();
    EXPECT_EQ(gyrfal->view, (ViewRect{0, -60, 800, 600}));
    // The viewport is 800/1024 = 0.78125 of the design size and hangs 60 pixels over the top. In
    // design units that is 60 / 0.78125 = 76.8 hidden at the top, and 768 - 76.8 = 691.2 is the
    // last visible line.
    EXPECT_DOUBLE_EQ(facade().top(), 76.8);
    EXPECT_DOUBLE_EQ(facade().bottom(), 691.2);
    EXPECT_DOUBLE_EQ(facade().left(), 0);
    EXPECT_DOUBLE_EQ(facade().right(), 1024);
    // The stage keeps the design width and does not take on the 800 pixels of the screen.
    EXPECT_EQ(gyrfal->stageW, 1024);
}

TEST_F(ViewportTest, PortraitDescriptorFitsThePortraitOrientation) {
    std::string descriptor(*runtime::embeddedFile("app/Vardemont-app.xml"));
    // The 9 is the length of "landscape". The edit works on a copy, so the embedded descriptor
    // stays as it is for the other tests.
    descriptor.replace(descriptor.find("landscape"), 9, "portrait");
    facade().ini("1", {}, {}, descriptor);
    EXPECT_TRUE(facade().portrait());
    createContext();
    // Only the area turns, not the design space: 1024x768 fitted into 768x1024 is scaled by 0.75
    // to 768x576, with (1024 - 576) / 2 = 224 above it.
    EXPECT_EQ(gyrfal->view, (ViewRect{0, 224, 768, 576}));
}

TEST_F(ViewportTest, DesktopFitsTheWindowAndKeepsTheViewportWhenTheWindowHasNoSize) {
    host->screen = {1136, 640};  // the window, which the desktop host reports as its screen
    // A stage size that must not be used. Had the fit taken it, the viewport would be at most 300
    // wide.
    host->stage = {300, 200};
    iniFacade();
    createContext();
    EXPECT_EQ(gyrfal->view, (ViewRect{141, 0, 853, 640}));
    // The content scale follows from the rounded viewport width, so it is 853/1024 and not exactly
    // 640/768.
    EXPECT_DOUBLE_EQ(gyrfal->contentScale(), 853.0 / 1024);
    // Coming back with a window of no size must not replace the last good viewport by an empty
    // one. The missing area is logged instead.
    host->screen = {0, 0};
    host->deactivated.dispatch();
    host->activated.dispatch();
    EXPECT_EQ(gyrfal->view, (ViewRect{141, 0, 853, 640}));
    EXPECT_TRUE(logged("no area to show the game in"));
}

TEST_F(ViewportTest, BrowserFitsTheStageAndRefitsOnResize) {
    host->player = "PlugIn";
    host->version = "WEB 1,0";
    // In the browser the screen is the wrong measure, because the game has only its stage. The two
    // differ here so that a fit to the screen would show.
    host->screen = {1920, 1080};
    host->stage = {1024, 768};
    iniFacade();
    createContext();
    EXPECT_EQ(gyrfal->view, (ViewRect{0, 0, 1024, 768}));
    host->stage = {512, 384};
    gyrfal->stageResized.dispatch();
    EXPECT_EQ(gyrfal->view, (ViewRect{0, 0, 512, 384}));
    // A resize refits the running game and must not stop it.
    EXPECT_TRUE(gyrfal->running);
}

// In these rows a 4:3 screen counts as iPad and gets 512x384, and the others, even a screen of no
// size, get 480x320. A portrait descriptor swaps the sides.
TEST_F(ViewportTest, SmallViewportOfOlderDevicesIsComputedOnceAndKept) {
    struct Case {
        double w, h;
        bool landscape, iPad;
        ViewRect viewPort;
    } cases[] = {
        {1024, 768, true, true, {0, 0, 512, 384}},    {768, 1024, false, true, {0, 0, 384, 512}},
        {2048, 1536, true, true, {0, 0, 512, 384}},   {1536, 2048, false, true, {0, 0, 384, 512}},
        {1136, 640, true, false, {0, 0, 480, 320}},   {640, 1136, false, false, {0, 0, 320, 480}},
        {1920, 1080, true, false, {0, 0, 480, 320}},  {0, 0, true, false, {0, 0, 480, 320}},
    };
    std::string landscape(*runtime::embeddedFile("app/Vardemont-app.xml"));
    std::string portrait = landscape;
    portrait.replace(portrait.find("landscape"), 9, "portrait");
    for (auto& c : cases) {
        host->screen = {c.w, c.h};
        relaunch();
        facade().ini("1", {}, {}, c.landscape ? landscape : portrait);
        EXPECT_EQ(facade().iPad(), c.iPad) << c.w << "x" << c.h;
        EXPECT_EQ(facade().viewPort(), c.viewPort) << c.w << "x" << c.h;
        // The screen changes after the first answer. 640x1136 is no iPad size, so a second
        // computation would turn the iPad rows false and shrink their viewport.
        host->screen = {640, 1136};
        EXPECT_EQ(facade().iPad(), c.iPad) << c.w << "x" << c.h;
        EXPECT_EQ(facade().viewPort(), c.viewPort) << c.w << "x" << c.h;
    }
}

TEST_F(ViewportTest, StageIsTheHostsNativeStageOnceInitialised) {
    host->native = runtime::NativeStage::create();
    // Before initialisation the answer is null even though the host already has a native stage.
    EXPECT_EQ(facade().stage(), nullptr);
    iniFacade();
    EXPECT_EQ(facade().stage(), host->native);
    // A platform without a native stage answers none.
    relaunch();
    host->native.reset();
    iniFacade();
    EXPECT_EQ(facade().stage(), nullptr);
}

class ScaleTest : public fakes::FrameworkTest {};

// Scale 0.5 selects the "x1" folder and scale 1 the "x2" folder. A small screen or the force flag
// gives 0.5. The device named in the system string can do so too: the iPhone1,1 row has a
// 2048x1536 screen and still gets half size.
TEST_F(ScaleTest, AssetScaleAndPaths) {
    struct Case {
        const char* version;
        const char* os;
        double w, h;
        bool force;
        double scale;
        const char* path;
    } cases[] = {
        {"LNX 1,0", "Linux 6.1.0", 480, 320, false, 0.5, "dep/png/x1/assets_1.png"},
        {"LNX 1,0", "Linux 6.1.0", 2048, 1536, false, 1, "dep/png/x2/assets_1.png"},
        {"LNX 1,0", "Linux 6.1.0", 2048, 1536, true, 0.5, "dep/png/x1/assets_1.png"},
        {"LNX 1,0", "Linux 6.1.0", 1024, 768, false, 1, "dep/png/x2/assets_1.png"},
        {"IOS 7,0", "iPhone OS 7.0 iPhone1,1", 2048, 1536, false, 0.5, "dep/png/x1/assets_1.png"},  // small device
        {"IOS 7,0", "iPhone OS 7.0 iPad3,1", 2048, 1536, false, 1, "dep/png/x2/assets_1.png"},
    };
    for (auto& c : cases) {
        host->version = c.version;
        host->os = c.os;
        host->screen = {c.w, c.h};
        relaunch();
        iniFacade();
        createContext();
        EXPECT_EQ(facade().getScale(c.force), c.scale) << c.version << " " << c.w;
        EXPECT_EQ(facade().getPathByScale("dep/png/@/assets_1.png", c.force), c.path) << c.version << " " << c.w;
    }
    // Each "@" is replaced, inside names as well as between slashes. The facade is still that of
    // the last row, whose scale is 1, hence "x2".
    EXPECT_EQ(facade().getPathByScale("@/a@b/@.png"), "x2/ax2b/x2.png");
}

class CrashFlagTest : public fakes::FrameworkTest {
protected:
    // Answers -1 both for a missing flag and for one that is not a whole number, a value the crash
    // logic is not expected to store here.
    int flag() {
        auto* v = facade().getLocalStore("_crash");
        return v && v->integer() ? static_cast<int>(*v->integer()) : -1;
    }
    auto& manager() { return HalcyardGameFrameworkDepositaryManager::instance(); }
    // One item that makes nothing is enough for the queue to be worked through within a single
    // frame, which is how a launch counts as finished.
    void queueOneAndRun() {
        manager().add("Nothing", [] { return HalcyardGameFrameworkDepositaryManager::Made{}; });
        frames(1);
    }
};

TEST_F(CrashFlagTest, FirstLaunchGoesFromAbsentToZeroToTwo) {
    iniFacade();
    createContext();
    // Initialising the facade and creating the context leave the flag alone. The first use of the
    // manager, in the next line, is what stores 0.
    EXPECT_EQ(flag(), -1);
    EXPECT_FALSE(manager().isCrashed());
    EXPECT_EQ(flag(), 0);
    queueOneAndRun();
    EXPECT_EQ(flag(), 2);
    EXPECT_FALSE(manager().isCrashed());
    relaunch();
    iniFacade();
    createContext();
    queueOneAndRun();
    // A launch after a finished one keeps 2, so its own start does not put the flag back to 0.
    EXPECT_EQ(flag(), 2);
}

TEST_F(CrashFlagTest, ALaunchThatDiesLoadingMarksTheNextAsCrashedForGood) {
    iniFacade();
    createContext();
    manager();  // created, queue never worked through: the process dies here
    EXPECT_EQ(flag(), 0);
    relaunch();
    iniFacade();
    createContext();
    // The 0 left by the dead launch is what the new manager reads as a crash. It then holds 1, and
    // working the queue through does not lift that to 2, so later launches count as crashed too.
    EXPECT_TRUE(manager().isCrashed());
    queueOneAndRun();
    EXPECT_EQ(flag(), 1);
    relaunch();
    iniFacade();
    createContext();
    EXPECT_TRUE(manager().isCrashed());
}

TEST_F(CrashFlagTest, AStoredFlagFarOutsideTheIntRangeIsNoCrash) {
    iniFacade();
    createContext();
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would be 1, the crash mark, so the range has
    // to be checked before the value is narrowed. For 1e300 a plain cast to int is undefined.
    for (double hostile : {1e300, -1e300, 4294967297.0}) {
        facade().setLocalStore("_crash", hostile);
        EXPECT_FALSE(manager().isCrashed()) << hostile;
    }
}

TEST_F(CrashFlagTest, AnAndroidDeviceWhoseFirstLaunchCrashedUsesHalfSize) {
    host->version = "AND 4,0";
    host->screen = {2048, 1536};
    iniFacade();
    createContext();
    // Asking for the scale has a side effect on this device: it brings up the manager and with it
    // the stored 0. Nothing else in this launch does, so without this line the second launch would
    // have no crash to find.
    EXPECT_EQ(facade().getScale(), 1);
    relaunch();  // the first launch never worked its queue through
    iniFacade();
    createContext();
    EXPECT_EQ(facade().getScale(), 0.5);
    EXPECT_EQ(facade().getPathByScale("dep/png/@/a.png"), "dep/png/x1/a.png");
}

}  // namespace
