// The toolkit tests' shared set-up.
#include "TestPictures.h"
#include "ToolkitEnv.h"
#include "WaitFor.h"

#include "LayoutTable.h"
#include "dep/GameAtlasDepositary.h"
#include "language/InitLanguage.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/Sound.h"
#include "save/Cookie.h"
#include "screens/elements/ElementsCreator.h"
#include "gyrfal/Viewport.h"
#include "settings/GV.h"

// Builds a headless game over small in-memory atlases and gives tests ways to drive it. SetUp
// fills the files, creates the game on them, borrows its backend, application and facade, then
// sets the GV globals, loading atlases by running frames. The later helpers work through those
// borrowed pointers, so they need a completed SetUp. Time moves only when a helper runs frames,
// and TearDown drops the pointers before the game they came from.
std::string pngBytes(int w, int h, std::uint32_t argb) { return testing_support::solidPng(w, h, argb); }

namespace {

// All names share one square region at the origin, so tests can tell atlases apart by size but not
// by picture position. Names go into the XML unescaped and must hold no markup characters.
std::string atlasXml(const std::vector<std::string>& names, int size) {
    std::string xml = "<TextureAtlas imagePath=\"a.png\">";
    for (auto& n : names)
        xml += "<SubTexture name=\"" + n + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(size) + "\" height=\"" +
               std::to_string(size) + "\"/>";
    return xml + "</TextureAtlas>";
}

}  // namespace

std::vector<std::string> ToolkitTest::atlas1Names() {
    return {"BtnMenu0001",        "BtnMenu0002",        "AssetButtonClose0001", "AssetLevelButton0001",
            "AssetLevelButton0002", "AssetLevelButton0003", "AssetPuzzleBoxYellow0001", "AssetPuzzleBoxYellow0002",
            "AssetLifeLineLeft0001", "AssetBtnSound0001",  "AssetBtnSound0002",  "AssetSelectBox0001",
            "AssetMedalFire0001", "AssetBackBg0001",    "AssetFieldPuzzle0001", "AssetSlot0001",
            "AvatarsNoBorder0001", "AvatarsNoBorder0002", "assetlower0001"};
}

void ToolkitTest::SetUp() {
    GameTest::SetUp();
    files = std::make_shared<runtime::MemoryFileSource>();
    files->add("dep/xml/assets_1.xml", atlasXml(atlas1Names(), 10));
    // A prefix of the first atlas again, in a bigger size: the first atlas must answer alone.
    files->add("dep/xml/assets_2.xml", atlasXml({"AssetButtonClose0002", "AssetPuzzleBoxFreez0001"}, 20));
    files->add("dep/xml/assets_3.xml", atlasXml({"AssetScreenGameBG10001"}, 10));
    files->add("dep/xml/assets_4.xml", atlasXml({"AssetMagicAttack0001"}, 10));
    files->add("dep/xml/units_1.xml", atlasXml({"UnitOrkTank1_idle10001"}, 10));
    // Five atlases at two scales make ten pictures. Each is 32 x 32, so even the 20 x 20 region of
    // the second atlas fits inside.
    for (const char* n : {"assets_1", "assets_2", "assets_3", "assets_4", "units_1"})
        for (const char* scale : {"x1", "x2"})
            files->add(std::string("dep/png/") + scale + "/" + n + ".png", pngBytes(32, 32, 0xff3366cc));

    std::shared_ptr<runtime::FileSource> source = files;
    if (shippedAssets) source = std::make_shared<runtime::DirectoryFileSource>("assets");
    game = std::make_unique<HeadlessGame>(source);
    env->useStores();
    backend = game->backend;
    // Must be set before finishSoundLibrary and the atlas loop below, which both run frames
    // through this pointer.
    app = game->app.get();
    gyrfal = game->gyrfal;

    InitLanguage::ini();
    if (soundLibraryLoaded) finishSoundLibrary();
    GV::saveCookie = std::make_shared<Cookie>("Vardemont");
    GV::deserialization(LayoutTable::screenParams());
    if (loadAtlases) {
        GV::depositary = std::make_shared<GameAtlasDepositary>();
        // Stops early once the atlases are in, and gives up after 60 frames. The assertion then
        // leaves SetUp, so elementsCreator is not set.
        for (int i = 0; i < 60 && !GV::depositary->completed(); ++i) app->runFrame();
        ASSERT_TRUE(GV::depositary->completed());
    }
    GV::elementsCreator = std::make_shared<ElementsCreator>();
}

void ToolkitTest::TearDown() {
    gyrfal.reset();
    app = nullptr;
    backend = nullptr;
    game.reset();
    GameTest::TearDown();
}

void ToolkitTest::frames(int n) {
    for (int i = 0; i < n; ++i) app->runFrame();
}

void ToolkitTest::runMs(double ms) { runUntil(app->time() + ms / 1000.0); }

// The 1e-9 margin absorbs rounding in the summed clock: for a target of 0.5, a reading of
// 0.4999999999 already counts as reached instead of costing one more frame. A target in the past
// runs no frame.
void ToolkitTest::runUntil(double seconds) {
    while (app->time() < seconds - 1e-9) app->runFrame();
}

// Maps the design point through the viewport fitted to the current drawable size, then queues the
// event. No frame is run here.
void ToolkitTest::pointer(runtime::BackendEvent::Kind kind, float x, float y) {
    auto vp = gyrfal::Viewport::fit(backend->drawableWidth(), backend->drawableHeight());
    auto p = vp.designToWindow(x, y, backend->windowWidth(), backend->windowHeight(), backend->drawableWidth(),
                               backend->drawableHeight());
    runtime::BackendEvent e{kind};
    e.x = p.x;
    e.y = p.y;
    backend->queue(e);
}

void ToolkitTest::addSound(const std::string& className, double seconds) {
    runtime::SoundData data;
    // The length is cut to whole samples: 0.5 seconds at a rate of 22050 would give 11025 zeros.
    data.samples.assign(static_cast<std::size_t>(seconds * data.rate), 0);
    auto sound = app->services().audio->createSound(std::move(data), className);
    // The factory returns the one sound it captured, so repeated lookups of the class name share
    // it.
    app->classes().registerClass<runtime::Sound>(className, [sound] { return sound; });
}

void ToolkitTest::finishSoundLibrary() {
    auto& library = app->services().sounds;
    if (!library) return;
    library->loadBytes({});
    // The pack is read on a worker thread.
    testing_support::runUntil([&] { frames(1); }, [&] { return library->loaded(); });
    frames(2);
}
