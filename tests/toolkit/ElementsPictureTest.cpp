// A screen of every element kind from real layout keys, drawn with the shipped atlases and game
// font through the real GL renderer offscreen: each element shows at its designed place.
#include "platform/render/GlFixture.h"


#include "GameEnv.h"
#include "HeadlessGame.h"
#include "WaitFor.h"
#include "LayoutTable.h"
#include "dep/GameAtlasDepositary.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Painter.h"
#include "language/InitLanguage.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/FileSource.h"
#include "screens/elements/ButtonDefault.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/ElementsCreator.h"
#include "screens/elements/TextDefault.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

namespace {

// Loads the shipped layout, atlases and font, builds a save slot screen through the element
// factory and draws it offscreen with the GL renderer. SetUp hands the fixture's renderer to the
// display before the atlases load, so their textures live in the renderer that the test later
// reads back. The test draws a bare backdrop first, keeps its pixels, then draws the same layer
// with the elements added and counts changed pixels inside each element's bounds. The renderer,
// environment, game and display depend on one another, so TearDown releases them in a fixed order.
class ElementsPictureTest : public testgl::GlFixture {
protected:
    void SetUp() override {
        open(1024, 768);
        // A fatal failure inside open() only returns from open() itself, so it has to be tested
        // here before the renderer is used.
        if (HasFatalFailure()) return;
        renderer->setKeepPixels(false);
        // The fixture's own pointer is empty after this, so later code has to use gl, which can be
        // shared with the display and the painters.
        gl = std::shared_ptr<gyrfal::GlRenderer>(renderer.release());

        env.emplace();
        game = std::make_unique<HeadlessGame>(std::make_shared<runtime::DirectoryFileSource>("assets"), 3);
        app = game->app.get();
        gyrfal = game->gyrfal;
        // The atlases go to the display's renderer as they arrive (their pixels are not kept),
        // so the display draws through the GL renderer this test reads back.
        gyrfal->setRenderer(gl);
        InitLanguage::ini();
        GV::deserialization(LayoutTable::screenParams());
        GV::depositary = std::make_shared<GameAtlasDepositary>();
        // Loading advances with the application's frames, so frames are run until both the atlases
        // and the font have arrived.
        testing_support::runUntil([&] { app->runFrame(); },
                                  [] { return GV::depositary->completed() && GV::depositary->fontReady(); });
        ASSERT_TRUE(GV::depositary->completed());
        ASSERT_FALSE(GV::depositary->failed()) << GV::depositary->failureReason();
        ASSERT_TRUE(GV::depositary->fontReady());
        GV::elementsCreator = std::make_shared<ElementsCreator>();
    }
    void TearDown() override {
        // The display handle and the raw app pointer are dropped before the game that provides
        // them, and the renderer goes before the base class closes down.
        gyrfal.reset();
        app = nullptr;
        game.reset();
        env.reset();
        gl.reset();
        testgl::GlFixture::TearDown();
    }
    // Renders one object tree without running an application frame, then read() refreshes
    // `pixels`. The font scale is set from the same fit as the frame, before any text is drawn.
    void draw(gyrfal::DisplayObject& root) {
        gyrfal::Painter painter(gl, gyrfal->contextGeneration());
        painter.setFonts(&gyrfal->fonts());
        auto f = gyrfal::fitDesign(backend->drawableWidth(), backend->drawableHeight());
        gyrfal->fonts().setContentScale(f.scale);
        gl->beginFrame(f);
        root.renderAsChild(painter);
        gl->endFrame();
        read();
    }
    // Pixels of a design rectangle that differ from `before` by more than a little.
    int changed(const std::vector<std::uint8_t>& before, float x, float y, float w, float h) const {
        int n = 0;
        // The range is half open and its ends are cut to whole pixels: x 10.6 with width 4.6
        // covers columns 10 to 14. Design units are used directly as pixel positions, so the
        // window must open at one pixel per unit.
        for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py)
            for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
                // Elements may reach past the screen edge, and those positions have no pixels to
                // compare.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                // Pixels are stored row by row, four bytes each: at width 1024, pixel (2, 1)
                // starts at byte (1024 + 2) * 4 = 4104.
                const std::size_t i = (static_cast<std::size_t>(py) * width + px) * 4;
                int d = std::abs(before[i] - pixels[i]) + std::abs(before[i + 1] - pixels[i + 1]) +
                        std::abs(before[i + 2] - pixels[i + 2]);
                // The three colour differences are summed and the fourth byte is left out: 8 in
                // each channel gives 24 and does not count, 25 does.
                n += d > 24;
            }
        return n;
    }

    std::shared_ptr<gyrfal::GlRenderer> gl;
    std::optional<testing_support::GameEnv> env;
    std::unique_ptr<HeadlessGame> game;
    // Not owned: it points into game and is valid only as long as game lives.
    runtime::Application* app = nullptr;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;
};

TEST_F(ElementsPictureTest, SaveSlotScreenOfEveryElementKindStandsAtItsDesignedPlaces) {
    auto& f = *GV::elementsCreator;
    auto layer = gyrfal::Sprite::create();
    f.addImage("AssetBackBg", *layer);
    draw(*layer);
    // A copy is needed because the next draw overwrites `pixels`.
    const auto backdrop = pixels;
    save("toolkit_backdrop.png");

    struct Placed {
        std::shared_ptr<gyrfal::DisplayObject> element;
        const char* key;
    };
    // The order matters: the two slot clips are reached below by their positions 2 and 5.
    std::vector<Placed> placed = {
        {f.addImage("SlotKoronaTop", *layer), "SlotKoronaTop"},
        {f.addImage("SlotDragonLeft", *layer), "SlotDragonLeft"},
        {f.addClip("AssetSlot1", *layer, [](gyrfal::TouchEvent&) {}), "AssetSlot1"},
        {f.addSprite("PlacePortraitSlot1", *layer), "PlacePortraitSlot1"},
        {f.addButton("AssetButtonDeleteSlot1", *layer, [](gyrfal::TouchEvent&) {}), "AssetButtonDeleteSlot1"},
        {f.addClip("AssetSlot2", *layer), "AssetSlot2"},
        {f.addButton("AssetButtonDeleteSlot2", *layer, [](gyrfal::TouchEvent&) {}), "AssetButtonDeleteSlot2"},
        {f.addButton("SlotBtnExit", *layer, [](gyrfal::TouchEvent&) {}), "SlotBtnExit"},
    };
    // Slot 1 holds a game, slot 2 is empty (the filled slot is the second frame).
    std::static_pointer_cast<CustomClip>(placed[2].element)->setCurrentFrame(1);
    std::static_pointer_cast<CustomClip>(placed[5].element)->setCurrentFrame(0);
    // The record of slot 2 gives the place, while the shared id ScreenSlot_tf_empty gives the
    // phrase "New Game", shown in capitals.
    auto empty = f.addText("ScreenSlot_tf_empty2", *layer, true, "ScreenSlot_tf_empty");
    auto level = f.addText("ScreenSlot_tf_level_value1", *layer, true, "Level 7");
    auto money = f.addText("ScreenSlot_tf_money_value1", *layer, true, "120");
    EXPECT_EQ(empty->text(), "NEW GAME");
    EXPECT_EQ(level->text(), "LEVEL 7");
    draw(*layer);
    save("toolkit_elements.png");

    for (const auto& p : placed) {
        auto vo = GV::getParamByElementName(p.key);
        ASSERT_TRUE(vo) << p.key;
        EXPECT_EQ(p.element->x(), std::round(vo->x())) << p.key;
        EXPECT_EQ(p.element->y(), std::round(vo->y())) << p.key;
        // Bounds are taken in the layer's space, which is the space the layer is drawn in, so they
        // can be used to pick pixels.
        auto b = p.element->getBounds(layer.get());
        EXPECT_GT(b.width, 4) << p.key;
        // At least a twentieth of the area must change: an element of 100 by 40 needs more than
        // 200 changed pixels. The low share leaves room for transparent parts.
        EXPECT_GT(changed(backdrop, b.x, b.y, b.width, b.height), b.width * b.height / 20) << p.key << " does not show";
    }
    for (const auto& t : {empty, level, money}) {
        // Glyphs fill little of their box, so texts get a fixed count instead of a share of the
        // area.
        EXPECT_GT(changed(backdrop, t->x(), t->y(), t->boxWidth(), t->boxHeight()), 20) << t->text() << " does not show";
    }
    // Nothing was drawn where no element stands (right of the slots, above the exit button).
    EXPECT_EQ(changed(backdrop, 900, 300, 100, 200), 0);
}

}  // namespace
