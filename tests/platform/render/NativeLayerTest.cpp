// The native layer on the CPU: rasterising, text with filters, library clips, the stage's
// scale modes and clicks.
#include "platform/render/TestFont.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "gyrfal/NativeOverlay.h"
#include "gyrfal/Texture.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/Backend.h"
#include "runtime/native/LibraryClip.h"
#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeLibrary.h"
#include "runtime/native/NativeRasterizer.h"
#include "runtime/native/NativeShape.h"
#include "runtime/native/NativeStage.h"
#include "runtime/native/NativeTextField.h"

using namespace runtime;
using gyrfal::Matrix;

namespace {

// Empty when no font was found, in which case the text test skips itself.
const std::string kFont = testfont::path();

struct Px {
    int r, g, b, a;
};
// Reads straight, not premultiplied, channels with the top row first. The picture must not be
// null, and x and y must lie inside it.
Px at(const Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}
void save(const Picture& p, const std::string& name) {
    std::filesystem::create_directories("build/pictures");
    EXPECT_TRUE(writePng("build/pictures/" + name, p.rgba, p.width, p.height));
}

// Used by two tests. "Switch" has different children in its two frames, "Loop" contains itself,
// and "Badge" holds an entry of the unknown type "wobble". "Up" is blue and "Down" yellow, so one
// pixel tells which state of the "Close" button is drawn.
const char* kLibrary = R"({
  "clips": {
    "Bar": {"frames": [[
      {"type": "rect", "name": "back", "width": 100, "height": 20, "color": "#202020"},
      {"type": "rect", "name": "begun", "x": 4, "y": 4, "width": 50, "height": 12, "color": "#30C030"}
    ]]},
    "Switch": {"frames": [
      [{"type": "rect", "name": "on", "width": 10, "height": 10, "color": "#00FF00"}],
      [{"type": "rect", "name": "off", "width": 10, "height": 10, "color": "#FF0000"},
       {"type": "clip", "name": "inner", "clip": "Bar", "x": 20}]
    ]},
    "Loop": {"frames": [[{"type": "clip", "clip": "Loop"}, {"type": "rect", "width": 5, "height": 5}]]},
    "Badge": {"frames": [[
      {"type": "picture", "file": "badge.png"},
      {"type": "text", "name": "txt", "width": 40, "height": 30, "text": "3", "size": 18, "color": "#FFFFFF",
       "align": "center", "filters": [{"type": "glow", "color": "#FF0000", "blurX": 4, "blurY": 4}]},
      {"type": "wobble"}
    ]]},
    "Up": {"frames": [[{"type": "rect", "width": 60, "height": 30, "color": "#0000FF"}]]},
    "Down": {"frames": [[{"type": "rect", "width": 60, "height": 30, "color": "#FFFF00"}]]}
  },
  "buttons": {"Close": {"up": "Up", "down": "Down"}}
})";

std::shared_ptr<Picture> badgePicture(const std::string& file) {
    // Null tells the library that there is no such picture.
    if (file != "badge.png") return nullptr;
    return NativeRasterizer::makePicture(40, 30, 0xFF804020);
}

}  // namespace

TEST(NativeRasterizer, FillsTransformedRectanglesAndBlendsStraightAlpha) {
    auto p = NativeRasterizer::makePicture(64, 64, 0xFF000000);
    NativeRasterizer r(*p, nullptr);
    // Scale 2 and an offset of 8 turn 0..10 into 8..28, so pixel 27 is the last one filled, while
    // 7 and 29 stay black.
    r.fillRect({0, 0, 10, 10}, Matrix{2, 0, 0, 2, 8, 8}, 0xFF0000, 1);
    r.fillRect({0, 0, 10, 10}, Matrix{1, 0, 0, 1, 40, 40}, 0x0000FF, 0.5f);
    EXPECT_EQ(at(*p, 10, 10).r, 255);
    EXPECT_EQ(at(*p, 27, 27).r, 255);
    EXPECT_EQ(at(*p, 29, 29).r, 0);
    EXPECT_EQ(at(*p, 7, 7).r, 0);
    // Half of blue over opaque black gives 128, and the result stays opaque because the background
    // was.
    EXPECT_NEAR(at(*p, 45, 45).b, 128, 1);
    EXPECT_EQ(at(*p, 45, 45).a, 255);
    // Over transparency the colour stays full and only the alpha drops.
    auto clear = NativeRasterizer::makePicture(8, 8);
    NativeRasterizer rc(*clear, nullptr);
    rc.fillRect({0, 0, 8, 8}, Matrix{}, 0x00FF00, 0.5f);
    EXPECT_EQ(at(*clear, 3, 3).g, 255);
    EXPECT_NEAR(at(*clear, 3, 3).a, 128, 1);
    // A size of zero and a size beyond the limit both give a null picture, so callers have to
    // check the result.
    EXPECT_FALSE(NativeRasterizer::makePicture(0, 10));
    EXPECT_FALSE(NativeRasterizer::makePicture(100000, 10));
}

TEST(NativeRasterizer, AMaskedChildShowsOnlyInsideItsParentsRectangle) {
    // A bar's fill slid half out to the left, in a bar scaled up 2x and moved: the mask moves
    // and scales with the bar, not with the fill, and so do bounds and clicks.
    auto bar = NativeSprite::create();
    bar->x = 10;
    bar->y = 5;
    bar->scaleX = bar->scaleY = 2;
    auto fill = NativeShape::create(40, 10, 0x00FF00);
    // The fill covers x = -16..24 of the bar's own space. Cut by the mask at 4..44, only 4..24 is
    // left.
    fill->x = -16;  // shows 4..24 of the 4..44 mask
    fill->y = 2;
    // The mask is given in the coordinates of the parent, so moving the fill slides it under a
    // mask that stays put.
    fill->mask = gyrfal::Rectangle{4, 2, 40, 10};
    bar->addChild(fill);
    auto p = NativeRasterizer::makePicture(120, 40, 0xFF000000);
    NativeRasterizer r(*p, nullptr);
    r.draw(*bar, Matrix{});
    // The bar's point (5, 6) becomes pixel (10 + 2 * 5, 5 + 2 * 6) = (20, 17). The checks below
    // spell out the same sum for their own points.
    EXPECT_EQ(at(*p, 10 + 2 * 5, 5 + 2 * 6).g, 255);  // inside the mask and the fill
    EXPECT_EQ(at(*p, 10 + 2 * 3, 5 + 2 * 6).g, 0);    // fill, but left of the mask
    EXPECT_EQ(at(*p, 10 + 2 * 30, 5 + 2 * 6).g, 0);   // mask, but past the fill's end
    EXPECT_EQ(at(*p, 10 + 2 * 5, 5 + 2 * 1).g, 0);    // above the mask
    // Bounds are in the bar's own space, before its scale of 2, and count just the visible part:
    // 24 - 4 = 20 wide.
    EXPECT_EQ(bar->bounds().x, 4);
    EXPECT_EQ(bar->bounds().width, 20);
    // The point (2, 6) is inside the fill's rectangle but left of the mask. Hit tests take points
    // in the bar's own space and return the child that was hit, not the bar.
    EXPECT_FALSE(bar->hitTest({2, 6}));
    EXPECT_EQ(bar->hitTest({5, 6}), fill);
    // Straight on the stage, the mask holds for clicks too.
    auto stage = NativeStage::create();
    // Without scaling, window pixels are stage units, so the pointer positions below can be read
    // directly against the mask at 4..44.
    stage->setScaleMode(NativeStage::ScaleMode::NoScale);
    auto top = NativeShape::create(40, 10, 0x00FF00);
    top->x = -16;
    top->y = 2;
    top->mask = gyrfal::Rectangle{4, 2, 40, 10};
    stage->addChild(top);
    int topClicks = 0;
    top->addEventListener(nativeEvents::Click, [&](Event&) { ++topClicks; });
    stage->pointerDown(2, 6);
    stage->pointerUp(2, 6);
    EXPECT_EQ(topClicks, 0);
    stage->pointerDown(5, 6);
    stage->pointerUp(5, 6);
    EXPECT_EQ(topClicks, 1);
    // The hash has to include the mask, or a change to the mask alone would pass for no change at
    // all.
    const auto before = bar->stateHash();
    fill->mask->width = 30;
    EXPECT_NE(bar->stateHash(), before);
    // A mask that covers nothing draws nothing; the next object draws normally again.
    fill->mask = gyrfal::Rectangle{200, 200, 5, 5};
    auto next = NativeShape::create(4, 4, 0x0000FF);
    next->x = 100;
    bar->addChild(next);
    // The picture is wider than before because the next object starts at 100 in the bar, which is
    // pixel 10 + 2 * 100 = 210.
    auto q = NativeRasterizer::makePicture(400, 40, 0xFF000000);
    NativeRasterizer rq(*q, nullptr);
    rq.draw(*bar, Matrix{});
    EXPECT_EQ(at(*q, 10 + 2 * 5, 5 + 2 * 6).g, 0);
    EXPECT_EQ(at(*q, 10 + 2 * 101, 5 + 2 * 1).b, 255);
}

TEST(NativeRasterizer, SmoothingBlendsTexelsAndNearestKeepsThem) {
    auto checker = NativeRasterizer::makePicture(2, 2, 0xFF000000);
    // Bytes 0 to 2 belong to the first of the four texels and 12 to 14 to the last, so white lies
    // on one diagonal and black on the other.
    checker->rgba[0] = checker->rgba[1] = checker->rgba[2] = 255;   // top-left white
    checker->rgba[12] = checker->rgba[13] = checker->rgba[14] = 255;  // bottom-right white
    auto draw = [&](bool smoothing) {
        auto out = NativeRasterizer::makePicture(16, 16);
        // The bitmap is created in the same way for both runs. The last argument of draw() is all
        // that differs, so it alone must decide between smooth and nearest.
        auto bmp = NativeBitmap::create(checker, true);
        bmp->scaleX = bmp->scaleY = 8;
        NativeRasterizer(*out, nullptr).draw(*bmp, Matrix{}, smoothing);
        return out;
    };
    auto sharp = draw(false), soft = draw(true);
    for (int x = 0; x < 16; ++x) {
        // Row 4 crosses the white and the black texel of the top row. Nearest sampling may give
        // just these two values, even at the border between them.
        const int v = at(*sharp, x, 4).r;
        EXPECT_TRUE(v == 0 || v == 255) << x;
    }
    // At scale 8 the texel centres lie at 4 and 12. Pixel 1 is outside the first centre, where
    // smoothing has to hold the edge colour and not fade to transparent.
    EXPECT_EQ(at(*soft, 1, 1).r, 255);
    // Pixel 8 is about halfway between the white and the black centre, so it must be clearly
    // neither of them.
    EXPECT_GT(at(*soft, 8, 4).r, 40);
    EXPECT_LT(at(*soft, 8, 4).r, 215);
    // Rasterising with a matrix into the object's own space and trimming its transparent margin.
    auto framed = NativeRasterizer::makePicture(50, 40);
    NativeRasterizer(*framed, nullptr).fillRect({10, 10, 30, 20}, Matrix{}, 0xFFFFFF, 1);
    // The box encloses the pixels that are not fully transparent, here the filled area without its
    // margin of 10 pixels.
    auto box = NativeRasterizer::opaqueBounds(*framed);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 20);
    auto trimmed = NativeRasterizer::crop(*framed, box);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->width, 30);
    // The corner of the cropped picture is pixel (10, 10) of the source, which is opaque. A crop
    // that ignored the box's origin would find a clear pixel here.
    EXPECT_EQ(at(*trimmed, 0, 0).a, 255);
    // A fully transparent picture has no such box, which shows as width 0. Check for it before
    // cropping.
    EXPECT_EQ(NativeRasterizer::opaqueBounds(*NativeRasterizer::makePicture(4, 4)).width, 0);
}

TEST(NativeTextField, DrawsAlignedTextWithShadowAndGlow) {
    if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
    gyrfal::FontRegistry fonts;
    ASSERT_TRUE(fonts.registerFontFile("Sans", kFont));
    auto p = NativeRasterizer::makePicture(300, 200, 0xFFFFFFFF);
    NativeRasterizer r(*p, &fonts);
    const gyrfal::HAlign aligns[] = {gyrfal::HAlign::Left, gyrfal::HAlign::Center, gyrfal::HAlign::Right};
    for (int i = 0; i < 3; ++i) {
        auto t = NativeTextField::create(300, 40);
        t->text = "II";
        // The three fields have the same width and text and differ only in alignment. Each gets a
        // strip of its own, 40 pixels high, which darkColumns() later measures on its own.
        t->format = {"Sans", 24, 0x000000, true, aligns[i]};
        t->y = 40.0f * i;
        r.draw(*t, Matrix{});
    }
    auto shadowed = NativeTextField::create(150, 50);
    // A full block gives a large solid area. It is white on a white ground, so the coloured pixels
    // counted below can only come from the filters.
    shadowed->text = "█";
    shadowed->format = {"Sans", 30, 0xFFFFFF, false, gyrfal::HAlign::Left};
    shadowed->y = 130;
    shadowed->filters.push_back(NativeFilter::dropShadow(6, 45, 0x0000FF, 1, 0, 0, 1));
    r.draw(*shadowed, Matrix{});
    auto glowing = NativeTextField::create(150, 50);
    glowing->text = "█";
    glowing->format = {"Sans", 30, 0xFFFFFF, false, gyrfal::HAlign::Left};
    glowing->x = 150;
    glowing->y = 130;
    glowing->filters.push_back(NativeFilter::glow(0xFF0000, 1, 8, 8, 3));
    r.draw(*glowing, Matrix{});
    save(*p, "native-text.png");

    auto darkColumns = [&](int y0) {
        // Starting from 1000 and -1 makes a strip without dark pixels fail the checks: the left
        // limit would be 1000 and the centre 499.5.
        int lo = 1000, hi = -1;
        for (int y = y0; y < y0 + 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (at(*p, x, y).r < 80) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair<int, int>(lo, hi);
    };
    auto [l0, l1] = darkColumns(0);
    auto [c0, c1] = darkColumns(40);
    auto [r0, r1] = darkColumns(80);
    EXPECT_LT(l0, 8);
    EXPECT_LT(l1, 60);
    // The text's exact width depends on the font found, so the middle of its dark columns is
    // compared with the middle of the field, 300 / 2 = 150, with some slack.
    EXPECT_NEAR((c0 + c1) / 2.0, 150, 4);
    EXPECT_GT(r1, 290);
    EXPECT_GT(r0, 240);

    // The shadow: blue below and right of the white block, none above it.
    int blue = 0, blueAbove = 0, red = 0;
    for (int y = 120; y < 200; ++y)
        for (int x = 0; x < 150; ++x) {
            auto q = at(*p, x, y);
            // Low red keeps the white ground and the white block out of the count. Rows above 133
            // are counted apart, because a shadow that falls downwards must leave nothing there.
            if (q.b > 200 && q.r < 60) (y < 133 ? blueAbove : blue)++;
        }
    for (int y = 120; y < 200; ++y)
        for (int x = 150; x < 300; ++x) {
            auto q = at(*p, x, y);
            // The limit on green leaves out white, which is high in red as well, but lets in the
            // paler parts of the glow.
            if (q.r > 200 && q.g < 150) ++red;
        }
    EXPECT_GT(blue, 40);
    EXPECT_EQ(blueAbove, 0);
    EXPECT_GT(red, 40);
}

TEST(NativeLibrary, BuildsClipsWithFramesNamedChildrenAndButtons) {
    std::string error;
    auto lib = NativeLibrary::parse(kLibrary, badgePicture, error);
    ASSERT_TRUE(lib) << error;
    // create() returns the general object type, and the cast proves that a clip really was built.
    // A failed cast gives null and stops the test at the next line.
    auto bar = std::dynamic_pointer_cast<LibraryClip>(lib->create("Bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->name, "Bar");
    EXPECT_EQ(bar->totalFrames(), 1);
    auto begun = bar->getChildByName("begun");
    ASSERT_TRUE(begun);
    EXPECT_EQ(begun->x, 4);
    // The back is 100 wide, and "begun" ends at 4 + 50 = 54 inside it, so the back alone decides
    // the width.
    EXPECT_FLOAT_EQ(bar->width(), 100);

    auto sw = std::dynamic_pointer_cast<LibraryClip>(lib->create("Switch"));
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->totalFrames(), 2);
    EXPECT_TRUE(sw->getChildByName("on"));
    // Frames count from 1. Going to another frame replaces the children, so pointers and names
    // from the old frame no longer apply to what the clip shows.
    sw->gotoAndStop(2);
    EXPECT_EQ(sw->currentFrame(), 2);
    EXPECT_FALSE(sw->getChildByName("on"));
    // "inner" is a nested clip of the library and has to arrive with its own children already
    // built.
    auto inner = std::dynamic_pointer_cast<LibraryClip>(sw->getChildByName("inner"));
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->getChildByName("begun"));
    // A number past the end leaves the clip at its last frame, here 2 of 2.
    sw->gotoAndStop(99);
    EXPECT_EQ(sw->currentFrame(), 2);

    // Two instances are independent.
    auto a = lib->create("Bar"), b = lib->create("Bar");
    // Moving a child of one instance must leave the other at x = 4, so children are built anew for
    // each create() and not shared.
    std::dynamic_pointer_cast<NativeSprite>(a)->getChildByName("begun")->x = 50;
    EXPECT_EQ(std::dynamic_pointer_cast<NativeSprite>(b)->getChildByName("begun")->x, 4);

    auto close = std::dynamic_pointer_cast<NativeButton>(lib->create("Close"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->upState);
    EXPECT_TRUE(close->downState);

    auto loop = lib->create("Loop");  // holds itself: ends at the depth limit
    EXPECT_TRUE(loop);
    auto badge = std::dynamic_pointer_cast<LibraryClip>(lib->create("Badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->numChildren(), 2);  // the unknown child is skipped
    auto txt = std::dynamic_pointer_cast<NativeTextField>(badge->getChildByName("txt"));
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->format.color, 0xFFFFFFu);
    EXPECT_EQ(txt->format.align, gyrfal::HAlign::Center);
    ASSERT_EQ(txt->filters.size(), 1u);
    EXPECT_EQ(txt->filters[0].kind, NativeFilter::Kind::Glow);

    // An unknown name gives null and no empty clip, so callers can tell the difference.
    EXPECT_FALSE(lib->create("Nope"));
    ClassRegistry registry;
    lib->registerClasses(registry);
    // The registry must go on creating clips after the caller has let go of the library, so
    // whatever the registered classes need has to be held by them.
    lib.reset();
    EXPECT_TRUE(registry.create<NativeObject>("Switch"));
    EXPECT_FALSE(registry.create<NativeObject>("Nope"));

    // Besides broken syntax the list has JSON that parses but has the wrong shape: an array at the
    // root, a number for the clips and an array for the buttons. None of them may give a
    // half-filled library.
    for (const char* bad : {"", "[1,2]", "{\"clips\": 3}", "{\"clips\": {\"A\": ", "{\"buttons\": []}"})
        EXPECT_FALSE(NativeLibrary::parse(bad, nullptr, error)) << bad;
}

TEST(NativeStage, ScaleModesAndClicksInWindowPixels) {
    auto stage = NativeStage::create(1024, 768);
    stage->setWindowSize(512, 384);
    // Before a mode is set the stage does not scale, so it reports the window's 512 and not its
    // design width of 1024.
    EXPECT_EQ(stage->stageWidth(), 512);
    // A mode that the stage does not take is refused with false and leaves the current one in
    // force.
    EXPECT_FALSE(stage->setScaleMode("showAll"));
    EXPECT_EQ(stage->scaleMode(), NativeStage::ScaleMode::NoScale);
    EXPECT_TRUE(stage->setScaleMode("exactFit"));
    // With exact fit the stage reports its design size and scales the picture into the window,
    // here by 0.5 both ways.
    EXPECT_EQ(stage->stageWidth(), 1024);
    EXPECT_EQ(stage->stageHeight(), 768);
    EXPECT_EQ(stage->align(), "TL");

    std::string error;
    // No picture loader is needed, because the "Close" button is made of plain rectangles.
    auto lib = NativeLibrary::parse(kLibrary, nullptr, error);
    auto close = std::dynamic_pointer_cast<NativeButton>(lib->create("Close"));
    close->x = 200;
    close->y = 100;
    auto holder = NativeSprite::create();
    holder->addChild(close);
    stage->addChild(holder);
    std::vector<gyrfal::Point> clicks;
    int bubbled = 0;
    close->addEventListener(nativeEvents::Click, [&](Event& e) {
        // The event carries the click's position as a gyrfal::Point. any_cast throws for another
        // type, so the sender and the listeners must agree on it.
        clicks.push_back(std::any_cast<gyrfal::Point>(e.data()));
        EXPECT_EQ(e.target(), close.get());
    });
    holder->addEventListener(nativeEvents::Click, [&](Event&) { ++bubbled; });

    // Exact fit halves everything: the button's (210, 110) is the window's (105, 55).
    stage->pointerMove(105, 55);
    EXPECT_TRUE(stage->wantsHandCursor());
    stage->pointerDown(105, 55);
    EXPECT_TRUE(close->pressed);
    Picture shot;
    // Rendering happens while the button is still held, to catch its down state. The picture has
    // the size of the window, not that of the stage.
    ASSERT_TRUE(stage->render(shot, nullptr));
    EXPECT_EQ(shot.width, 512);
    EXPECT_EQ(at(shot, 105, 55).r, 255);  // the yellow down state
    // The pointer has moved by a pixel but is still on the button, so this counts as a click. It
    // reports the place of the release in stage units: (106, 56) * 2 = (212, 112).
    stage->pointerUp(106, 56);
    EXPECT_FALSE(close->pressed);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].x, 212, 0.01);
    EXPECT_NEAR(clicks[0].y, 112, 0.01);
    // The click went on from the button to its parent, and did so once.
    EXPECT_EQ(bubbled, 1);
    ASSERT_TRUE(stage->render(shot, nullptr));
    EXPECT_EQ(at(shot, 105, 55).b, 255);  // back to blue

    // Pressed on the button, released elsewhere: no click; nor the other way round.
    stage->pointerDown(105, 55);
    stage->pointerUp(10, 10);
    stage->pointerDown(10, 10);
    stage->pointerUp(105, 55);
    // A click needs the press and the release on the same object. The count is still the one from
    // before both attempts.
    EXPECT_EQ(clicks.size(), 1u);
    stage->pointerMove(10, 10);
    EXPECT_FALSE(stage->wantsHandCursor());

    // In "noScale" the window pixel is the stage pixel.
    EXPECT_TRUE(stage->setScaleMode("noScale"));
    // The button covers x = 200..260 and y = 100..130 on the stage. If the earlier halving were
    // still in force, this press would land at (420, 220), well outside it.
    stage->pointerDown(210, 110);
    stage->pointerUp(210, 110);
    EXPECT_EQ(clicks.size(), 2u);

    close->visible = false;
    holder->visible = false;
    // With nothing visible render() returns false, which tells the caller that there is no picture
    // to show.
    EXPECT_FALSE(stage->render(shot, nullptr));
}

TEST(NativeRasterizer, RasterisesInOwnSpaceWithHintOrTrim) {
    std::string error;
    auto lib = NativeLibrary::parse(R"({
      "clips": {
        "Framed": {"frames": [[{"type": "picture", "file": "bordered"}]]},
        "Hinted": {"frames": [[
          {"type": "rect", "name": "hint", "x": -5, "y": -5, "width": 60, "height": 40, "color": "#FF00FF"},
          {"type": "rect", "width": 20, "height": 10, "color": "#00FF00"}
        ]]},
        "Centred": {"frames": [[{"type": "rect", "x": -30, "y": -20, "width": 60, "height": 40, "color": "#0000FF"}]]},
        "Frames": {"frames": [
          [{"type": "rect", "width": 10, "height": 10, "color": "#FF0000"}],
          [{"type": "rect", "width": 30, "height": 10, "color": "#00FF00"}],
          [],
          [{"type": "rect", "width": 5, "height": 50, "color": "#0000FF"}]
        ]},
        "Up": {"frames": [[{"type": "rect", "width": 60, "height": 30, "color": "#0000FF"}]]},
        "Down": {"frames": [[{"type": "rect", "width": 58, "height": 28, "color": "#FFFF00"}]]}
      },
      "buttons": {"Press": {"up": "Up", "down": "Down"}}
    })",
                                    [](const std::string& file) -> std::shared_ptr<Picture> {
                                        if (file != "bordered") return nullptr;
                                        // 80 x 60 with a fully transparent border 10 pixels wide.
                                        auto p = NativeRasterizer::makePicture(80, 60);
                                        // The fill leaves 10 clear pixels on all sides, which the
                                        // trimming has to remove: 80 x 60 becomes 60 x 40.
                                        NativeRasterizer(*p, nullptr).fillRect({10, 10, 60, 40}, Matrix{}, 0xFFFFFF, 1);
                                        return p;
                                    },
                                    error);
    ASSERT_TRUE(lib) << error;

    auto framed = lib->create("Framed");
    framed->x = 300;  // its own transform is left out
    framed->scaleX = 3;
    // A result 180 pixels wide would mean that the object's own scale of 3 had been applied.
    auto p = NativeRasterizer::rasterize(*framed, nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 60);
    EXPECT_EQ(p->height, 40);
    EXPECT_EQ(at(*p, 0, 0).a, 255);

    auto hinted = std::dynamic_pointer_cast<NativeSprite>(lib->create("Hinted"));
    auto h = NativeRasterizer::rasterize(*hinted, nullptr);
    ASSERT_TRUE(h);
    // A child named "hint" sets the frame of the picture. The content is just 20 x 10, yet the
    // result keeps the hint's 60 x 40 and is not trimmed.
    EXPECT_EQ(h->width, 60);
    EXPECT_EQ(h->height, 40);
    EXPECT_EQ(at(*h, 0, 0).a, 0);          // the hint is not drawn, its margin stays
    // The hint begins at (-5, -5), so the content at 0..20 by 0..10 lands at 5..25 by 5..15. Pixel
    // (6, 6) is inside it, and (30, 30) is in the empty part of the frame.
    EXPECT_EQ(at(*h, 6, 6).g, 255);         // the content, moved by the hint's corner
    EXPECT_EQ(at(*h, 30, 30).a, 0);
    // Rasterising changes the object it is given: the hint stays hidden afterwards.
    EXPECT_FALSE(hinted->getChildByName("hint")->visible);

    auto centred = lib->create("Centred");
    // The rectangle runs from -30 to 30 and from -20 to 20. Starting the capture at the origin
    // would keep just its lower right quarter, 30 x 20.
    auto c = NativeRasterizer::rasterize(*centred, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width, 60);  // captured from the left edge of its bounds, not its origin
    EXPECT_EQ(c->height, 40);
    EXPECT_EQ(at(*c, 1, 1).b, 255);

    auto frames = NativeRasterizer::rasterizeFrames(*lib->create("Frames"), nullptr);
    // Four frames give three pictures, so an index here is not a frame number: frames[2] is the
    // fourth frame, the one 50 high.
    ASSERT_EQ(frames.size(), 3u);  // the empty frame gives nothing
    EXPECT_EQ(frames[0]->width, 10);
    EXPECT_EQ(frames[1]->width, 30);
    EXPECT_EQ(frames[2]->height, 50);
    // For a button the states take the place of frames, with up first and then down. Their sizes
    // differ, 60 and 58, so the width checks the order along with the colour.
    auto states = NativeRasterizer::rasterizeFrames(*lib->create("Press"), nullptr);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(at(*states[0], 5, 5).b, 255);
    EXPECT_EQ(at(*states[1], 5, 5).r, 255);
    EXPECT_EQ(states[1]->width, 58);
}

namespace {
// Counts uploads into an existing texture, apart from the creation of new ones, and passes them on
// so that the recording stays complete.
class CountingRenderer : public gyrfal::RecordingRenderer {
public:
    void updateTexture(gyrfal::TextureId id, int w, int h, const std::uint8_t* rgba) override {
        ++updates;
        RecordingRenderer::updateTexture(id, w, h, rgba);
    }
    int updates = 0;
};
}  // namespace

TEST(NativeOverlay, DrawsOnTopAndUploadsOnlyWhenTheStageChanged) {
    auto renderer = std::make_shared<CountingRenderer>();
    auto stage = NativeStage::create();
    gyrfal::NativeOverlay overlay(stage);
    // The second argument identifies the GL context, and a new value makes the overlay create its
    // texture again. Then come the window's size, 400 x 300, and the drawable's, 800 x 600.
    overlay.draw(renderer, 0, 400, 300, 800, 600, nullptr);
    EXPECT_EQ(renderer->texturesCreated(), 0);  // an empty stage draws nothing
    EXPECT_EQ(renderer->framesDrawn(), 0);

    auto bar = NativeShape::create(100, 10, 0xFF0000);
    stage->addChild(bar);
    overlay.draw(renderer, 0, 400, 300, 800, 600, nullptr);
    EXPECT_EQ(renderer->texturesCreated(), 1);
    ASSERT_EQ(renderer->quads().size(), 1u);
    EXPECT_FALSE(renderer->frameInfo().clear);  // over the GPU stage, not instead of it
    EXPECT_FLOAT_EQ(renderer->frameInfo().scale, 2);  // window pixels to drawable pixels
    // Corner 3 is the bottom right one. It lies at the window's width of 400, so the quad covers
    // the whole window and not just the bar of 100.
    EXPECT_FLOAT_EQ(renderer->quads()[0].corners[3].x, 400);
    overlay.draw(renderer, 0, 400, 300, 800, 600, nullptr);
    // The frame is still drawn with its quad from the texture that is already there. Just the
    // rasterising and the upload are saved.
    EXPECT_EQ(renderer->updates, 0);  // unchanged: not drawn again
    EXPECT_EQ(renderer->quads().size(), 1u);
    bar->x = 5;
    overlay.draw(renderer, 0, 400, 300, 800, 600, nullptr);
    // The picture has kept its size, so the change goes into the existing texture and no new one
    // is created.
    EXPECT_EQ(renderer->updates, 1);
    overlay.draw(renderer, 1, 400, 300, 800, 600, nullptr);  // a new context: a new texture
    EXPECT_EQ(renderer->texturesCreated(), 2);
    overlay.draw(renderer, 1, 500, 300, 1000, 600, nullptr);  // a resized window
    // A picture of another size does not fit the old texture, so this change needs a new one and
    // not an update.
    EXPECT_EQ(renderer->texturesCreated(), 3);
    EXPECT_EQ(overlay.picture().width, 500);
    // Three textures have been created by now, so at least one old one must have been destroyed on
    // the way.
    EXPECT_LE(renderer->textures().size(), 2u);

    // A native picture becomes a texture of the display framework, at a scale.
    auto t = gyrfal::Texture::fromPicture(overlay.picture(), 2);
    ASSERT_TRUE(t);
    // The picture is 500 x 300 pixels, and at scale 2 the texture reports half of that in its own
    // units.
    EXPECT_FLOAT_EQ(t->width(), 250);
    EXPECT_FLOAT_EQ(t->height(), 150);
    // A picture without pixels gives null, not an empty texture.
    EXPECT_FALSE(gyrfal::Texture::fromPicture(Picture{}, 1));
}

// After the preroll the native stage keeps only empty containers (the document and main
// classes): nothing is uploaded or drawn then, and what the preroll needed is given back.
TEST(NativeOverlay, EmptyContainersDrawNothingAndTheTextureGoesWithTheLastPicture) {
    auto renderer = std::make_shared<CountingRenderer>();
    auto stage = NativeStage::create();
    gyrfal::NativeOverlay overlay(stage);
    auto holder = NativeSprite::create();
    auto inner = NativeSprite::create();
    // Containers are nested on purpose: the stage has children at two levels, so counting them is
    // not enough to know whether something shows.
    holder->addChild(inner);
    stage->addChild(holder);
    overlay.draw(renderer, 0, 400, 300, 400, 300, nullptr);
    EXPECT_FALSE(stage->showsSomething());
    EXPECT_EQ(renderer->texturesCreated(), 0);
    EXPECT_EQ(renderer->framesDrawn(), 0);

    auto preroll = NativeShape::create(100, 10, 0xFF0000);
    inner->addChild(preroll);
    EXPECT_TRUE(stage->showsSomething());
    overlay.draw(renderer, 0, 400, 300, 400, 300, nullptr);
    EXPECT_EQ(renderer->texturesCreated(), 1);
    EXPECT_EQ(renderer->textures().size(), 1u);

    preroll->alpha = 0;  // a faded-out picture shows nothing either
    EXPECT_FALSE(stage->showsSomething());
    preroll->alpha = 1;
    // The shape itself is visible and opaque again here, so it is hidden by its parent alone. The
    // check has to take the whole chain into account.
    inner->visible = false;
    EXPECT_FALSE(stage->showsSomething());
    // Everything is made visible again, so that the removal below is the sole reason for the stage
    // to be empty.
    inner->visible = true;

    preroll->removeFromParent();
    const int frames = renderer->framesDrawn();
    // This draw adds no frame but still has work to do, as it is the one that frees the texture.
    // The overlay must therefore go on being called after the stage has become empty.
    overlay.draw(renderer, 0, 400, 300, 400, 300, nullptr);
    EXPECT_EQ(renderer->framesDrawn(), frames);
    EXPECT_EQ(renderer->textures().size(), 0u);  // the texture is destroyed
    // The picture in memory is released together with the texture, which shows as a width of 0.
    EXPECT_EQ(overlay.picture().width, 0);
}
