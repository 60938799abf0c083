// A small scene run headless for two seconds: a sprite with an image, a frame animation and a
// button tapped through the real touch path; its draw list and the button's handler calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gyrfal/Button.h"
#include "gyrfal/MovieClip.h"
#include "gyrfal/TextureAtlas.h"
#include "platform/Harness.h"

namespace {

using namespace gyrfal;
using K = runtime::BackendEvent::Kind;

// Runs one scene through the harness and compares what the renderer recorded with positions and
// texture coordinates worked out from this atlas text. Pointer events are queued before a frame,
// the frame handles them and draws, and the recorded quads are read straight after it. Button
// listeners append to one log with the frame number, so both order and timing are checked. The
// clip's time comes from the juggler, so a fixed number of frames gives a known clip frame.
const char* kAtlas = R"(<TextureAtlas imagePath="scene.png">
  <SubTexture name="AssetBg" x="0" y="0" width="64" height="32"/>
  <SubTexture name="AssetWalk0001" x="64" y="0" width="16" height="16"/>
  <SubTexture name="AssetWalk0002" x="80" y="0" width="16" height="16"/>
  <SubTexture name="AssetWalk0003" x="96" y="0" width="16" height="16"/>
  <SubTexture name="AssetWalk0004" x="112" y="0" width="16" height="16"/>
  <SubTexture name="AssetBtnUp" x="0" y="32" width="100" height="40"/>
  <SubTexture name="AssetBtnDown" x="100" y="32" width="100" height="40"/>
</TextureAtlas>)";

TEST(Scene, TwoSecondsWithATapOnTheButton) {
    testing_support::Harness h;
    // The size must match the regions in kAtlas: they reach x 200 and y 72, and the expected u and
    // v values divide by 256 and 128.
    auto atlas = TextureAtlas::create(testing_support::solidTexture(256, 128), kAtlas);
    ASSERT_TRUE(atlas);

    auto panel = Sprite::create();
    panel->setPosition(100, 50);
    auto bg = Image::create(atlas->getTextures("AssetBg").front());
    panel->addChild(bg);
    h.stage()->addChild(panel);

    // The prefix picks the four walk regions in name order, which becomes the playing order; at 12
    // frames a second each shows for 1/12 s.
    auto walk = MovieClip::create(atlas->getTextures("AssetWalk"), 12);
    ASSERT_EQ(walk->numFrames(), 4);
    walk->setPosition(300, 200);
    h.stage()->addChild(walk);
    // On the stage the clip is drawn; in the juggler it is advanced. It needs both.
    h.gyrfal->juggler()->add(walk);
    int passes = 0;
    walk->addEventListener(events::Complete, [&](runtime::Event&) { ++passes; });

    auto button = Button::create(atlas->getTexture("AssetBtnUp"), "", atlas->getTexture("AssetBtnDown"));
    button->setName("victory_btn_map");
    button->setPosition(500, 400);
    h.stage()->addChild(button);
    // The game's controls fire when a touch begins on them; the framework triggers on release.
    std::vector<std::string> calls;
    button->addEventListener(events::Touch, [&](runtime::Event& e) {
        auto& t = static_cast<TouchEvent&>(e);
        // Touch events also arrive for the release; asking for Began gives null then, so the log
        // gets no second entry.
        const Touch* touch = t.getTouch(button.get(), TouchPhase::Began);
        if (touch) calls.push_back("began on " + static_cast<DisplayObject*>(e.currentTarget())->name() + " at frame " +
                                   std::to_string(h.app->frameCount()));
    });
    button->addEventListener(events::Triggered, [&](runtime::Event&) {
        calls.push_back("triggered at frame " + std::to_string(h.app->frameCount()));
    });

    std::vector<std::size_t> quadsPerFrame;
    // Counting from 1 keeps this number equal to the application's frameCount, which the handlers
    // write into the log.
    for (int frame = 1; frame <= 120; ++frame) {
        // (550, 420) lies inside the button, which covers 500 to 600 by 400 to 440.
        if (frame == 10) h.pointer(K::PointerDown, 550, 420);
        if (frame == 12) h.pointer(K::PointerUp, 550, 420);
        h.app->runFrame();
        quadsPerFrame.push_back(h.renderer->quads().size());
        if (frame == 11) {
            // The button was added to the stage last, so it is drawn last and its quad is at the
            // back of the list.
            const auto& q = h.renderer->quads().back();
            EXPECT_FLOAT_EQ(q.corners[0].u, 100.0f / 256) << "the down skin shows while pressed";
        }
        if (frame == 12) {
            EXPECT_FLOAT_EQ(h.renderer->quads().back().corners[0].u, 0) << "the up skin is back";
        }
    }

    EXPECT_EQ(calls, (std::vector<std::string>{"began on victory_btn_map at frame 10", "triggered at frame 12"}));
    // The count holds in the pressed frames too: a skin change swaps the button's texture and adds
    // no quad.
    for (auto n : quadsPerFrame) ASSERT_EQ(n, 3u);

    // The last frame: background, clip, button; one atlas, so one draw call.
    const auto& quads = h.renderer->quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(h.renderer->drawCalls(), 1);
    EXPECT_EQ(quads[0].texture, quads[1].texture);
    EXPECT_EQ(quads[1].texture, quads[2].texture);
    // Corner 0 is the top left and corner 3 the bottom right, so these two fix the position and
    // size of an unrotated quad.
    auto expectQuad = [](const RecordingRenderer::Quad& q, float x, float y, float w, float hgt, float u0, float v0) {
        EXPECT_FLOAT_EQ(q.corners[0].x, x);
        EXPECT_FLOAT_EQ(q.corners[0].y, y);
        EXPECT_FLOAT_EQ(q.corners[3].x, x + w);
        EXPECT_FLOAT_EQ(q.corners[3].y, y + hgt);
        EXPECT_FLOAT_EQ(q.corners[0].u, u0);
        EXPECT_FLOAT_EQ(q.corners[0].v, v0);
        EXPECT_FLOAT_EQ(q.corners[0].a, 1);
    };
    expectQuad(quads[0], 100, 50, 64, 32, 0, 0);
    // 2 s at 12 frames a second: 24 frames, six whole passes, back on the first frame.
    EXPECT_EQ(walk->currentFrame(), 0);
    EXPECT_EQ(passes, 6);
    // The first walk region starts at x 64, so u is 64 / 256 = 0.25.
    expectQuad(quads[1], 300, 200, 16, 16, 64.0f / 256, 0);
    // The up skin starts at y 32, so v is 32 / 128 = 0.25.
    expectQuad(quads[2], 500, 400, 100, 40, 0, 32.0f / 128);
    EXPECT_EQ(h.renderer->framesDrawn(), 120);
    EXPECT_EQ(h.renderer->frameInfo().scale, 1);
}

}  // namespace
