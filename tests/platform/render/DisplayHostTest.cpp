// The display on a real application frame: GPU stage and native stage on one offscreen
// window, a context loss in the middle, native clicks and the hand cursor, the stage colours.
#include "platform/render/GlFixture.h"

#include "backend/headless/HeadlessBackend.h"
#include "gyrfal/Button.h"
#include "gyrfal/DisplayHost.h"
#include "gyrfal/Image.h"
#include "gyrfal/Quad.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/TextField.h"
#include "platform/render/TestFont.h"
#include "runtime/native/NativeTextField.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeShape.h"

using namespace gyrfal;

namespace {

// Checks the GPU stage and the native stage together on one application. Tests with a GlDisplay
// draw into an offscreen window and compare pixels read back from it; the others use a headless
// backend and look at recorded cursor calls or frame values. In both kinds the stages are filled
// first, a frame is run, and the result is read after it, because a change shows up with the next
// frame. This helper makes the opaque single-colour texture that gives the pixel checks an exact
// value to expect.
std::shared_ptr<Texture> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(32 * 32 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return Texture::fromPixels(32, 32, std::move(px));
}

// With a fixed step and seed a run does not depend on the machine's speed; 1/64 is exact in
// binary, so steps add up without rounding.
runtime::Application::Options fixed() {
    runtime::Application::Options o;
    o.fixedStep = 1.0 / 64;
    o.seed = 1;
    return o;
}

// Alpha is left out, so comparisons are about colour alone.
struct Px {
    int r, g, b;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b; }
};
// Rows are tightly packed with four bytes a pixel: at width 640, (84, 20) starts at byte (20 * 640
// + 84) * 4 = 51536. The point must lie inside the picture.
Px at(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}
// Copies the whole window for one pixel, and shows the last frame drawn.
Px read(runtime::Backend& b, int x, int y) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(b.readPixels(px, w, h));
    return at(px, w, x, y);
}

// The display on the application of an offscreen window of that size.
struct GlDisplay {
    // Does not own the backend: the application does, so this is valid as long as app is. The host
    // is declared after app and therefore destroyed before it.
    backend::SdlBackend* raw = nullptr;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<DisplayHost> host;
    std::string error;

    // Returns false with the reason in error, which the tests print.
    bool open(int width, int height) {
        auto sdl = backend::SdlBackend::create(true, width, height, error);
        if (!sdl) return false;
        // Taken before the move below, which leaves sdl empty.
        raw = sdl.get();
        app = std::make_unique<runtime::Application>(std::move(sdl), fixed());
        host = DisplayHost::create(*app, error);
        return host != nullptr;
    }
};

class CursorBackend : public backend::HeadlessBackend {
public:
    // Notes every call, repeats included, so the test can tell that the display sends changes and
    // nothing else.
    void setHandCursor(bool hand) override { changes.push_back(hand); }
    std::vector<bool> changes;
};

}  // namespace

TEST(DisplayHost, DrawsBothLayersAndSurvivesAContextLoss) {
    GlDisplay display;
    // Half the design size, so GPU stage positions are halved on screen, while native stage
    // positions count in window pixels here.
    ASSERT_TRUE(display.open(512, 384)) << display.error;
    auto* raw = display.raw;
    auto& app = *display.app;
    auto& host = display.host;
    std::string& error = display.error;
    auto img = Image::create(solid(255, 0, 0));
    img->setPosition(100, 100);
    img->setScale(4);  // 128 design px: 64 window px at this size
    host->gyrfal()->stage()->addChild(img);
    auto box = runtime::NativeShape::create(20, 20, 0x00FF00);
    box->x = 300;
    box->y = 10;
    host->nativeStage()->addChild(box);
    auto cover = runtime::NativeShape::create(10, 10, 0x0000FF);
    cover->x = 60;
    // Covers 60 to 70; the red image covers 50 to 114 in window pixels.
    cover->y = 60;  // over the red image: the native layer is on top
    host->nativeStage()->addChild(cover);

    // A text on each layer, both from the framework's fonts.
    const std::string font = testfont::path();
    // Without a font the text checks are skipped, and the rest of the test still runs.
    if (!font.empty()) {
        ASSERT_TRUE(host->gyrfal()->fonts().registerFontFile("Sans", font));
    }
    // Design y 500 to 600 and x 0 to 400 become window y 250 to 300 and x 0 to 200, the area
    // searched for yellow below.
    auto gpuText = TextField::create(400, 100, "WWW", "Sans", 60, 0xFFFF00);
    gpuText->setPosition(0, 500);
    host->gyrfal()->stage()->addChild(gpuText);
    auto nativeText = runtime::NativeTextField::create(200, 60);
    nativeText->text = "MMM";
    nativeText->format = {"Sans", 40, 0x00FFFF, true, gyrfal::HAlign::Left};
    nativeText->x = 300;
    nativeText->y = 250;
    host->nativeStage()->addChild(nativeText);

    app.runFrame();
    if (!font.empty()) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(raw->readPixels(px, w, h));
        auto at = [&](int x, int y) { return px.data() + (static_cast<std::size_t>(y) * w + x) * 4; };
        // Glyph shapes and blended edges vary with the font, so the test counts nearly pure pixels
        // instead of comparing fixed points.
        int yellow = 0, cyan = 0;
        for (int y = 250; y < 300; ++y)
            for (int x = 0; x < 200; ++x) {
                const auto* p = at(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] < 60) ++yellow;
            }
        for (int y = 250; y < 310; ++y)
            for (int x = 300; x < 500; ++x) {
                const auto* p = at(x, y);
                if (p[1] > 200 && p[2] > 200 && p[0] < 60) ++cyan;
            }
        EXPECT_GT(yellow, 100);
        EXPECT_GT(cyan, 100);
    }
    {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(raw->readPixels(px, w, h));
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/display-host.png", px, w, h));
    }
    // Inside the red image but clear of the blue cover, which ends at 70.
    auto red = read(*raw, 80, 80);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    auto green = read(*raw, 310, 20);
    EXPECT_EQ(green.g, 255);
    auto blue = read(*raw, 65, 65);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);

    int created = 0;
    // Attached after the display was opened, so the count covers the new context and not the first
    // one.
    host->gyrfal()->addEventListener(Gyrfal::ContextCreated, [&](runtime::Event&) { ++created; });
    ASSERT_TRUE(raw->recreateContext(error)) << error;
    // The test uploads nothing again; the same three colours can return only if the display
    // restores its own GPU resources.
    app.runFrame();
    EXPECT_EQ(created, 1);
    red = read(*raw, 80, 80);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(read(*raw, 310, 20).g, 255);
    EXPECT_EQ(read(*raw, 65, 65).b, 255);
}

TEST(DisplayHost, NativeClicksAndTheHandCursorOverButtonsOfBothLayers) {
    auto headless = std::make_unique<CursorBackend>();
    // Kept for reading the record after ownership passes to the application.
    CursorBackend* raw = headless.get();
    runtime::Application app(std::move(headless), fixed());
    std::string error;
    auto host = DisplayHost::create(app, error);
    ASSERT_TRUE(host) << error;
    auto up = runtime::NativeShape::create(50, 50, 0x0000FF);
    auto nb = runtime::NativeButton::create(up, nullptr);
    nb->x = 500;
    nb->y = 500;
    host->nativeStage()->addChild(nb);
    int clicks = 0;
    nb->addEventListener(runtime::nativeEvents::Click, [&](runtime::Event&) { ++clicks; });
    auto gb = Button::create(solid(0, 255, 0));
    ASSERT_TRUE(gb);
    gb->setPosition(100, 100);
    host->gyrfal()->stage()->addChild(gb);

    using K = runtime::BackendEvent::Kind;
    // Runs a frame after each event, so the cursor state can be checked between two events.
    auto inject = [&](K kind, float x, float y) {
        runtime::BackendEvent e{kind};
        e.x = x;
        e.y = y;
        app.injectEvent(e);
        app.runFrame();
    };
    inject(K::Hover, 520, 520);
    ASSERT_FALSE(raw->changes.empty());
    EXPECT_TRUE(raw->changes.back());
    inject(K::PointerDown, 520, 520);
    // One pixel away from the press but still within the button's 500 to 550, so it counts as a
    // click.
    inject(K::PointerUp, 521, 521);
    EXPECT_EQ(clicks, 1);
    // Clear of both buttons, so the hand must go away.
    inject(K::Hover, 900, 700);
    EXPECT_FALSE(raw->changes.back());
    inject(K::Hover, 110, 110);  // over the GPU button
    EXPECT_TRUE(raw->changes.back());
    inject(K::Hover, 900, 700);
    EXPECT_FALSE(raw->changes.back());
    // One change per transition, never a repeat of the same state.
    for (std::size_t i = 1; i < raw->changes.size(); ++i) EXPECT_NE(raw->changes[i], raw->changes[i - 1]);
}

TEST(DisplayHost, BarsShowTheNativeStageColourAndTheGpuStageReadsBackAsDrawn) {
    // 640 x 384 fits the design space at 512 x 384 with bars of 64 on each side.
    GlDisplay display;
    ASSERT_TRUE(display.open(640, 384)) << display.error;
    auto& raw = *display.raw;
    auto stage = display.host->gyrfal()->stage();
    stage->setColor(0x00C000);
    // 200 design units are 100 window pixels, so beyond the bar the quad covers x 64 to 164.
    stage->addChild(Quad::create(200, 200, 0xFF0000));

    display.app->runFrame();
    EXPECT_EQ(read(raw, 10, 200), (Px{0, 0, 0}));  // black bars by default, as before

    display.host->nativeStage()->setColor(0x3366CC);
    display.app->runFrame();
    // One point in each bar: the left ends at 64 and the right begins at 576.
    for (auto [x, y] : {std::pair{10, 200}, {630, 200}}) EXPECT_EQ(read(raw, x, y), (Px{0x33, 0x66, 0xCC})) << x;
    EXPECT_EQ(read(raw, 64 + 20, 20), (Px{255, 0, 0}));  // the quad at the design space's corner
    EXPECT_EQ(read(raw, 400, 300), (Px{0, 0xC0, 0}));    // the GPU stage's own colour
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(raw.readPixels(px, w, h));
    std::filesystem::create_directories("build/pictures");
    EXPECT_TRUE(runtime::writePng("build/pictures/stage-colours.png", px, w, h));

    auto picture = display.host->gyrfal()->drawToPicture();
    ASSERT_TRUE(picture);
    // The picture holds the stage without its bars, 512 wide and not 640, so (20, 20) in it is
    // (84, 20) in the window.
    ASSERT_EQ(picture->width, 512);
    ASSERT_EQ(picture->height, 384);
    EXPECT_EQ(at(picture->rgba, picture->width, 20, 20), (Px{255, 0, 0}));
    EXPECT_EQ(at(picture->rgba, picture->width, 500, 370), (Px{0, 0xC0, 0}));
    EXPECT_TRUE(runtime::writePng("build/pictures/stage-colours-gpu-stage.png", picture->rgba, picture->width,
                                  picture->height));
}

TEST(DisplayHost, TheRecordingRendererCarriesTheBarColourAndHasNoPicture) {
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(), fixed());
    std::string error;
    auto host = DisplayHost::create(app, error);
    ASSERT_TRUE(host) << error;
    EXPECT_FALSE(host->gyrfal()->drawToPicture());  // before any frame
    host->nativeStage()->setColor(0xFF8000);
    app.runFrame();
    // The cast gives null for another kind of renderer, and the next line then ends the test
    // before it is used.
    auto recording = std::dynamic_pointer_cast<RecordingRenderer>(host->gyrfal()->renderer());
    ASSERT_TRUE(recording);
    EXPECT_FLOAT_EQ(recording->frameInfo().letterboxR, 1.0f);
    // The middle byte of 0xFF8000 is 128, scaled here to the range 0 to 1.
    EXPECT_FLOAT_EQ(recording->frameInfo().letterboxG, 128.0f / 255);
    EXPECT_FLOAT_EQ(recording->frameInfo().letterboxB, 0.0f);
    // Still no picture after a frame: this renderer records quads and has no pixels to read.
    EXPECT_FALSE(host->gyrfal()->drawToPicture());
}
