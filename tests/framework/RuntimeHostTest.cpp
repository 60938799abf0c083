// The framework on the real runtime and display framework of the headless backend: the facade's
// start, its GPU context handling and a game atlas set loaded through the runtime's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/LibraryXml.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "framework/view/HalcyardBusySprite.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractMediaDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "runtime/native/NativeLibrary.h"
#include "runtime/native/NativeSprite.h"
#include "Preloader.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Quad.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/TouchEvent.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/FileSource.h"

#include "FrameworkFakes.h"
#include "HeadlessRun.h"

namespace {

// Runs the facade, the runtime and the display framework together without a window and checks what
// comes out of loading, drawing and touch. The tests bind and ini the facade, give the application
// a Gyrfal where GPU drawing is needed, and then advance frame by frame, because loading, context
// events and fades move on as frames run. Library classes are registered before the facade is
// bound. Results are read from events, log lines, stage children and pixels. The function here
// supplies a preroll in one flat colour, which makes a pixel that nothing has covered easy to
// recognise.
std::shared_ptr<runtime::MemoryFileSource> darkPreroll() {
    auto files = std::make_shared<runtime::MemoryFileSource>();
    files->add("preroll/preroll.png", fakes::pngBytes(1024, 768, 0xff203040));
    return files;
}

TEST(RuntimeHostTest, FacadeAndAtlasSetRunOnTheHeadlessRuntime) {
    auto files = std::make_shared<runtime::MemoryFileSource>();
    // The atlas lists Walk2 before Walk1; the getTextures check further down finds Walk1 first, so
    // textures come sorted by name and not in file order.
    files->add("dep/xml/a.xml", fakes::atlasXml({"Walk2", "Walk1"}));
    files->add("dep/png/x2/a.png", fakes::pngBytes(20, 20, 0xff00ff00));
    HeadlessRun run(files);
    auto& app = *run.app;
    auto& facade = run.bind(false);
    std::vector<std::string> events;
    for (const char* name : {HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_CREATE, HalcyardGameFrameworkAddonsEvents::READY})
        facade.addEventListener(name, [&](runtime::Event& e) { events.push_back(e.type()); });
    run.ini();

    // Created without a renderer, so no context can exist before the facade is attached; the
    // renderer set below then brings the first one while the facade is listening.
    auto gyrfal = gyrfal::Gyrfal::create(nullptr);
    app.setGpuLayer(gyrfal);
    facade.setGyrfal(std::make_shared<GyrfalFrameworkHost>(gyrfal, app));
    gyrfal->setRenderer(std::make_shared<gyrfal::RecordingRenderer>());
    // The display framework announces a new context at the start of the next GPU frame.
    app.runFrame();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_CREATE);
    EXPECT_EQ(gyrfal->stage()->stageWidth(), 1024);
    int errors = 0;
    facade.addEventListener(HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_ERROR, [&](runtime::Event&) { ++errors; });
    gyrfal->reportContextError("the driver gave up");
    EXPECT_EQ(errors, 1);

    using Dep = HalcyardGameFrameworkAbstractAtlasDepositary;
    // The "@" in the picture path is replaced by a folder name, here x2, which is where the file
    // was added.
    auto dep = std::make_shared<Dep>("game_depositary", std::vector<Dep::XmlEntry>{"dep/xml/a.xml"},
                                     std::vector<Dep::PictureEntry>{"dep/png/@/a.png"});
    for (int i = 0; i < 20 && !dep->completed(); ++i) app.runFrame();
    ASSERT_TRUE(dep->completed());
    EXPECT_EQ(dep->getTextures("Walk").size(), 2u);
    EXPECT_EQ(dep->getTextures("Walk")[0], dep->getTexture("Walk1"));
    EXPECT_NE(std::find(events.begin(), events.end(), HalcyardGameFrameworkAddonsEvents::READY), events.end());
    EXPECT_TRUE(run.logged("system asynLoadXML app:/dep/xml/a.xml"));

    // Browser screens test their link buttons as they stand on the stage.
    auto button = gyrfal::Quad::create(50, 40);
    button->setX(100);
    button->setY(200);
    gyrfal->stage()->addChild(button);
    // The button covers 100 to 150 across and 200 to 240 down. Both corners count as hits, so the
    // right and bottom edges belong to it, while 99 is one pixel outside.
    EXPECT_TRUE(Preloader::checkNativeClickOnButton(*button, 100, 200));
    EXPECT_TRUE(Preloader::checkNativeClickOnButton(*button, 150, 240));
    EXPECT_FALSE(Preloader::checkNativeClickOnButton(*button, 99, 200));
}

TEST(RuntimeHostTest, StageColoursReachBothStagesOneStepEachGpuFrame) {
    HeadlessRun run;
    auto& app = *run.app;
    auto& facade = run.bind(false);
    run.ini();
    auto gyrfal = gyrfal::Gyrfal::create(std::make_shared<gyrfal::RecordingRenderer>());
    app.setGpuLayer(gyrfal);
    facade.setGyrfal(std::make_shared<GyrfalFrameworkHost>(gyrfal, app));
    app.runFrame();
    int completed = 0;
    // The native stage takes the first colour at once, and the display framework's stage goes from
    // the first to the second in two frames. After one frame each channel is the mean: (0x10 +
    // 0x40) / 2, (0x20 + 0x30) / 2 and (0x30 + 0x20) / 2 all give 0x28. The callback runs once,
    // with the last step.
    facade.changeStageColor(0x102030, 0x403020, 2, [&] { ++completed; });
    EXPECT_EQ(run.stage->color(), 0x102030u);
    app.runFrame();
    EXPECT_EQ(gyrfal->stage()->color(), 0x282828u);  // half way in every channel
    app.runFrame();
    EXPECT_EQ(gyrfal->stage()->color(), 0x403020u);
    EXPECT_EQ(completed, 1);
    // The recording renderer has no pixels: the bars keep their colour.
    facade.ambilight();
    run.frames(31);
    EXPECT_EQ(run.stage->color(), 0x102030u);
}

TEST(RuntimeHostTest, LibraryClipsAreRasterisedAndAMissingSoundLibraryCompletesEmpty) {
    HeadlessRun run;
    auto& app = *run.app;
    std::string error;
    auto clips = runtime::NativeLibrary::parse(R"({
      "clips": {
        "AssetPreloader": {"frames": [[{"type": "rect", "x": 10, "y": 10, "width": 20, "height": 8, "color": "#FF0000"}],
                                      [{"type": "rect", "width": 4, "height": 4, "color": "#00FF00"}]]},
        "AssetFramed": {"frames": [[{"type": "rect", "name": "hint", "width": 64, "height": 32, "color": "#000000"},
                                    {"type": "rect", "x": 8, "y": 8, "width": 4, "height": 4, "color": "#FFFFFF"}]]}
      },
      "buttons": {"AssetCloseButton": {"up": "AssetPreloader", "down": "AssetFramed"}}
    })",
                                               nullptr, error);
    ASSERT_TRUE(clips) << error;
    clips->registerClasses(app.classes());
    auto& facade = run.bind();
    run.ini();

    auto& addons = *facade.depositary();
    auto frames = addons.getBitmapDatas("AssetPreloader");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->width, 20);  // trimmed to the drawn rectangle
    EXPECT_EQ(frames[0]->height, 8);
    EXPECT_EQ(frames[1]->width, 4);
    EXPECT_EQ(addons.getTexturesByDisplayObject("AssetCloseButton").size(), 2u);
    auto framed = HalcyardGameFrameworkDepositaryManager::instance().getBitmapDataByDisplayObject(
        addons.getDisplayObjectByName("AssetFramed"));
    EXPECT_EQ(framed->width, 64);  // the hint's size, margins kept
    // The black hint covers this corner, yet the pixel is empty: the hint gives the picture its
    // size and is not drawn.
    EXPECT_EQ(framework::getPixel32(*framed, 0, 0), 0u);
    EXPECT_EQ(framework::getPixel32(*framed, 9, 9), 0xffffffffu);

    // No file was added under this path. The depositary completes all the same, which lets a
    // waiting loop end, with loaded() false and null for a sound asked by name.
    HalcyardGameFrameworkAbstractMediaDepositary sounds("depositary_media", std::string("dep/snd/sound"));
    for (int i = 0; i < 10 && !sounds.completed(); ++i) app.runFrame();
    EXPECT_TRUE(sounds.completed());
    EXPECT_FALSE(sounds.loaded());
    EXPECT_FALSE(sounds.getMedia("SoundClick"));
}

TEST(RuntimeHostTest, ThePrerollStandsOnTheNativeStageUntilCleared) {
    HeadlessRun run(darkPreroll());
    auto& stage = run.stage;
    // Another mode is set first, so that the check after ini proves that the facade changed it.
    stage->setScaleMode(runtime::NativeStage::ScaleMode::ExactFit);
    run.bind();
    run.ini(std::string("preroll/preroll.png"));
    EXPECT_EQ(stage->scaleMode(), runtime::NativeStage::ScaleMode::NoScale);  // one pixel per window pixel
    run.frames(5);
    ASSERT_TRUE(stage->children());
    ASSERT_EQ(stage->children()->size(), 1u);
    EXPECT_EQ((*stage->children())[0]->width(), 1024);
    HalcyardGameFrameworkAddons::instance().clearPreroll();
    run.frames(2);
    EXPECT_TRUE(stage->children()->empty());

    // The document class makes the main class by name, once, on the native stage.
    int made = 0;
    // The preroll is gone by now, so the one child counted at the end is the sprite made here, and
    // the counter shows that the later frames make no second one.
    run.app->classes().registerClass<runtime::NativeObject>("Vardemont", [&made] {
        ++made;
        return std::static_pointer_cast<runtime::NativeObject>(runtime::NativeSprite::create());
    });
    Preloader preloader;
    preloader.onAddedToStage();
    run.frames(3);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(stage->children()->size(), 1u);
}

// The same class name must serve both ways of asking: for raw pixels and for an object to put on a
// stage.
TEST(RuntimeHostTest, ShippedLibraryPicturesAreBothPicturesAndDisplayObjects) {
    HeadlessRun run;
    ASSERT_TRUE(LibraryXml::registerClasses(run.app->classes()));
    RuntimeNativeLibrary library(*run.app);
    auto picture = library.createBitmap("AssetBg1");
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 0);
    EXPECT_TRUE(library.createDisplayObject("AssetBg1"));
}

TEST(RuntimeHostTest, ABrokenLibraryPictureLogsOnceAndItsClassesAnswerNone) {
    HeadlessRun run;
    // Three kinds of damage: a right PNG signature with no picture behind it, bytes that are no
    // PNG at all, and a file that is not there.
    runtime::overrideEmbeddedFile("library/AssetBg1.png", std::string("\x89PNG\r\n\x1a\n not a picture"));
    runtime::overrideEmbeddedFile("library/AssetError_btn_up.png", std::string("garbage"));
    runtime::overrideEmbeddedFile("library/AssetShadow.png", std::nullopt);
    // Results are kept in flags and checked after the overrides are cleared. The overrides do not
    // belong to the run, and an ASSERT that left the test early would carry them into the next
    // one.
    const bool registered = LibraryXml::registerClasses(run.app->classes());
    RuntimeNativeLibrary library(*run.app);
    const bool missingLeftOut = !run.app->classes().has("AssetShadow");
    // The broken picture is asked for three times in all and the clip with the broken button
    // twice, so the single log line counted for each at the end shows that a failure is not
    // reported again.
    const bool brokenPicture = !library.createBitmap("AssetBg1") && !library.createDisplayObject("AssetBg1") &&
                               !library.createBitmap("AssetBg1");
    const bool brokenChild = !library.createDisplayObject("AssetError") && !library.createDisplayObject("AssetError");
    auto healthy = library.createBitmap("AssetBg2");
    runtime::clearEmbeddedOverrides();

    EXPECT_TRUE(registered);
    EXPECT_TRUE(missingLeftOut);
    EXPECT_TRUE(brokenPicture);
    EXPECT_TRUE(brokenChild);  // a clip with a broken button makes nothing
    ASSERT_TRUE(healthy);
    EXPECT_GT(healthy->width, 0);
    auto count = [&](const std::string& start) {
        int n = 0;
        for (auto& l : run.capture->lines()) n += l.rfind(start, 0) == 0;
        return n;
    };
    EXPECT_EQ(count("LibraryXml: AssetBg1.png does not decode: "), 1);
    EXPECT_EQ(count("LibraryXml: AssetError_btn_up.png does not decode: "), 1);
    EXPECT_EQ(count("LibraryXml: AssetShadow.png is missing"), 1);
}

TEST(RuntimeHostTest, TheShippedProgressBarFillsInsideItsFrame) {
    HeadlessRun run(darkPreroll());
    auto& stage = run.stage;
    ASSERT_TRUE(LibraryXml::registerClasses(run.app->classes()));
    run.bind();
    auto& manager = HalcyardGameFrameworkDepositaryManager::instance();
    manager.add("AssetsLater", [] { return HalcyardGameFrameworkDepositaryManager::Made{}; });
    run.ini(std::string("preroll/preroll.png"));
    run.frames(3);
    ASSERT_EQ(stage->children()->size(), 2u);  // the preroll, then the bar over it

    auto screen = [&] {
        runtime::Picture out;
        out.width = 1024;
        out.height = 768;
        out.rgba.assign(1024 * 768 * 4, 0);
        EXPECT_TRUE(stage->render(out, nullptr));
        return out;
    };
    auto fillRow = [](const runtime::Picture& p) {
        // The bar is 724 units scaled to 1004 pixels; its fill row sits 16 units down.
        const double s = 1004.0 / 724;
        // The scale is about 1.387. The bar's top lies 32 units and a 10 pixel margin above the
        // bottom, at about 713.6; 16 units further down is 22.2 pixels more, so y is 735.8, cut to
        // 735.
        const int y = static_cast<int>(768 - 32 * s - 10 + 16 * s);
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 1024; ++x) row.push_back(framework::getPixel32(p, x, y));
        return row;
    };
    // The row is read before any progress, so the halves are judged by their change against it and
    // not by fixed colours.
    const auto empty = fillRow(screen());
    manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 0.5);
    run.frames(70);
    const auto picture = screen();
    const auto half = fillRow(picture);
    std::filesystem::create_directories("build/pictures");
    runtime::writePng("build/pictures/framework_progress_half.png", picture.rgba, 1024, 768);
    // The left half of the fill changed, the right half did not, and nothing left the frame.
    EXPECT_NE(half[250], empty[250]);
    // The bar spans x 10 to 1014 with its middle at 512: 250 lies in the filled half, 760 in the
    // empty one.
    EXPECT_EQ(half[760], empty[760]);
    // Both x 5 and x 1019 lie in the 10 pixel margins beside the bar, where the preroll's own
    // colour must still show.
    EXPECT_EQ(half[5], 0xff203040u);
    EXPECT_EQ(half[1019], 0xff203040u);
}

TEST(RuntimeHostTest, BusyOverlayFadesInAfterAPauseTurnsAndGoes) {
    HeadlessRun run;
    auto& app = *run.app;
    std::string error;
    auto clips = runtime::NativeLibrary::parse(
        R"({"clips": {"AssetPreloader": {"frames": [[{"type": "rect", "width": 40, "height": 40, "color": "#FFFFFF"}]]}}})",
        nullptr, error);
    ASSERT_TRUE(clips) << error;
    clips->registerClasses(app.classes());
    auto gyrfal = gyrfal::Gyrfal::create(std::make_shared<gyrfal::RecordingRenderer>());
    app.setGpuLayer(gyrfal);
    run.bind();
    run.ini();

    auto busy = HalcyardBusySprite::create();
    ASSERT_TRUE(busy->spinner());
    EXPECT_EQ(gyrfal->stage()->numChildren(), 1);
    EXPECT_EQ(busy->spinner()->x(), 512);
    for (int i = 0; i < 4; ++i) app.runFrame();
    EXPECT_EQ(busy->background()->alpha(), 0);  // nothing shows for the first frames
    // After 24 frames in all the fade has ended at its limits, 0.5 for the background and 0.9 for
    // the spinner.
    for (int i = 0; i < 20; ++i) app.runFrame();
    EXPECT_FLOAT_EQ(busy->background()->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(busy->spinner()->alpha(), 0.9f);
    EXPECT_NE(busy->spinner()->rotation(), 0);
    busy->dispose();
    // A second dispose must change nothing, and the frame run after it gives any leftover step the
    // chance to show itself.
    busy->dispose();
    EXPECT_EQ(gyrfal->stage()->numChildren(), 0);
    app.runFrame();

    // Without the clip there is no spinner, and the overlay then stays off the stage altogether;
    // dispose has to cope with that too.
    app.classes().unregisterClass("AssetPreloader");
    auto bare = HalcyardBusySprite::create();
    EXPECT_FALSE(bare->spinner());
    EXPECT_EQ(gyrfal->stage()->numChildren(), 0);
    bare->dispose();
    app.setGpuLayer(nullptr);
}

}  // namespace

namespace {

// The overlay's first frames: nothing shows, yet the game below gets no touch; made and gone
// within them, it is never seen at all.
TEST(RuntimeHostTest, BusyOverlayHoldsTouchesUnseenForItsFirstFrames) {
    HeadlessRun run;
    ASSERT_TRUE(LibraryXml::registerClasses(run.app->classes()));
    run.bind();
    run.ini();
    run.display();
    run.frames(2);
    auto game = gyrfal::Quad::create(1024, 768, 0x204080);
    int touches = 0;
    // A tap also brings an end phase; counting Began alone makes one tap count as one.
    game->addEventListener(gyrfal::events::Touch, [&](runtime::Event& e) {
        auto& t = static_cast<gyrfal::TouchEvent&>(e);
        if (t.getTouch(game.get(), gyrfal::TouchPhase::Began)) ++touches;
    });
    run.gyrfal->stage()->addChild(game);
    run.tap(300, 300);
    EXPECT_EQ(touches, 1);

    auto busy = HalcyardBusySprite::create();
    run.tap(300, 300);  // two frames, both before the fade
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(busy->background()->alpha(), 0);
    EXPECT_EQ(busy->spinner()->alpha(), 0);
    run.frames(20);
    EXPECT_FLOAT_EQ(busy->background()->alpha(), 0.5f);
    busy->dispose();
    run.tap(300, 300);
    EXPECT_EQ(touches, 2);

    auto brief = HalcyardBusySprite::create();
    float seen = 0;
    for (int i = 0; i < 4; ++i) {
        run.frames(1);
        // The highest alpha read so far is kept, so a single visible frame anywhere would spoil
        // the zero expected at the end.
        seen = std::max({seen, brief->background()->alpha(), brief->spinner()->alpha()});
    }
    brief->dispose();
    // The overlay is disposed but still held by brief, so a fade that kept running would show up
    // in these frames.
    for (int i = 0; i < 20; ++i) {
        run.frames(1);
        seen = std::max({seen, brief->background()->alpha(), brief->spinner()->alpha()});
    }
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(brief->stage());
    brief->dispose();
}

}  // namespace
