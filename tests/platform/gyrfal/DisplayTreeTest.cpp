// The display tree: transforms, bounds, child order, notifications, disposal, drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gyrfal/ColorMatrixFilter.h"
#include "gyrfal/Image.h"
#include "gyrfal/Painter.h"
#include "gyrfal/Quad.h"
#include "gyrfal/RecordingRenderer.h"
#include "gyrfal/Stage.h"
#include "platform/Harness.h"

namespace {

using namespace gyrfal;

// Builds small display trees and checks where things land, which events they send and what reaches
// the renderer. Geometry and event tests work on bare objects, while drawing tests run harness
// frames into a recording renderer, whose quads and calls describe the latest frame and whose
// texturesCreated keeps a running total. Losing and restoring the graphics context is played
// through queued backend events, which take effect in the frames run afterwards. Textures, the
// colour matrix filter and the letterboxing viewport are checked on their own as well. Rectangles
// are compared within 1e-4 to allow for float rounding in the transforms.
void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-4);
    EXPECT_NEAR(r.y, y, 1e-4);
    EXPECT_NEAR(r.width, w, 1e-4);
    EXPECT_NEAR(r.height, h, 1e-4);
}

TEST(DisplayTree, PivotScaleAndPositionPlaceTheBounds) {
    auto stage = Stage::create();
    auto box = Sprite::create();
    auto q = Quad::create(100, 50);
    box->addChild(q);
    stage->addChild(box);
    box->setPosition(200, 100);
    q->setPivotX(50);
    q->setPivotY(25);
    q->setScale(2);
    // The pivot 50, 25 is what sits on the quad's position 0, 0. At scale 2 the left edge lies 50
    // times 2 before it, at -100, and the top at -50.
    expectRect(q->getBounds(box.get()), -100, -50, 200, 100);
    // A null target measures in the space of the outermost parent, which adds the box's 200, 100:
    // -100 becomes 100 and -50 becomes 50.
    expectRect(q->getBounds(nullptr), 100, 50, 200, 100);
    // Measured in its own space, the quad ignores its own pivot, scale and position.
    expectRect(q->getBounds(q.get()), 0, 0, 100, 50);
    // The pivot point itself always lands on the object's position, here the box's 200, 100,
    // whatever the scale. globalToLocal has to undo this exactly.
    Point g = q->localToGlobal({50, 25});
    EXPECT_FLOAT_EQ(g.x, 200);
    EXPECT_FLOAT_EQ(g.y, 100);
    Point back = q->globalToLocal(g);
    EXPECT_FLOAT_EQ(back.x, 50);
    EXPECT_FLOAT_EQ(back.y, 25);
}

TEST(DisplayTree, NegativeScaleMirrorsAndSizesStayPositive) {
    auto q = Quad::create(40, 20);
    q->setScaleX(-1);
    EXPECT_FLOAT_EQ(q->width(), 40);
    // Mirrored about x 0, the quad covers -40 to 0, yet its width is reported as a positive 40.
    expectRect(q->getBounds(nullptr), -40, 0, 40, 20);
    // Doubling the width from 40 to 80 scales the present factor, so -1 becomes -2. Dividing 80 by
    // the unscaled width alone would flip the quad back.
    q->setWidth(80);  // keeps the mirror
    EXPECT_FLOAT_EQ(q->scaleX(), -2);
    EXPECT_FLOAT_EQ(q->width(), 80);
    q->setHeight(10);
    EXPECT_FLOAT_EQ(q->scaleY(), 0.5f);
}

TEST(DisplayTree, RotationTurnsTheBounds) {
    auto q = Quad::create(100, 10);
    q->setRotation(3.14159265f / 2);
    // A quarter turn takes x, y to -y, x, so the height of 10 reaches to the left of the origin
    // and the length of 100 runs downwards.
    expectRect(q->getBounds(nullptr), -10, 0, 10, 100);
}

TEST(DisplayTree, RotationIsKeptWithinHalfATurnEitherWay) {
    constexpr float pi = 3.14159265358979f;
    struct Case {
        float set, expected;
    } cases[] = {
        {0, 0}, {1, 1}, {-1, -1}, {pi, pi}, {-pi, -pi},
        {pi + 0.5f, pi + 0.5f - 2 * pi}, {-pi - 0.5f, -pi - 0.5f + 2 * pi},
        {2 * pi + 0.25f, (2 * pi + 0.25f) - 2 * pi}, {-(2 * pi + 0.25f), -(2 * pi + 0.25f) + 2 * pi},
    };
    for (const Case& c : cases) {
        auto q = Quad::create(1, 1);
        q->setRotation(c.set);
        // Compared exactly because the expected values are made with the same single addition or
        // subtraction of a turn. Both pi and -pi are kept as they are, so the range includes its
        // two ends.
        EXPECT_EQ(q->rotation(), c.expected) << c.set;  // the same float as one turn taken off
    }
    // Far-off angles land inside the range instead of turning for ever.
    for (float far : {1e6f, -1e6f, 3e38f, -3e38f, 100 * pi + 1}) {
        auto q = Quad::create(1, 1);
        q->setRotation(far);
        // Near 3e38 neighbouring floats lie much further apart than one turn, so taking off turns
        // one by one would never change the value. At such sizes the exact angle means nothing,
        // and just the range is checked.
        EXPECT_LE(std::fabs(q->rotation()), pi) << far;
    }
    // No angle at all leaves the object as it was.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        auto q = Quad::create(1, 1);
        q->setRotation(0.5f);
        q->setRotation(bad);
        // The first angle has to survive: infinity or NaN let into the transform would spoil every
        // position computed from it.
        EXPECT_EQ(q->rotation(), 0.5f) << bad;
    }
}

TEST(DisplayTree, ChildOrderOperations) {
    auto s = Sprite::create();
    auto a = Quad::create(1, 1), b = Quad::create(1, 1), c = Quad::create(1, 1);
    a->setName("a"), b->setName("b"), c->setName("c");
    s->addChild(a);
    s->addChild(b);
    s->addChildAt(c, 0);
    // Spells the children from index 0 upwards, so the last letter is the topmost child.
    auto names = [&] {
        std::string n;
        for (auto& ch : s->children()) n += ch->name();
        return n;
    };
    EXPECT_EQ(names(), "cab");
    // The index counts after the child has been taken out: from "cab", c leaves "ab" and goes in
    // at 2.
    s->setChildIndex(c, 2);
    EXPECT_EQ(names(), "abc");
    s->addChildAt(a, 99);  // already a child: it only moves, to the top
    EXPECT_EQ(names(), "bca");
    // Adding a child again without an index moves it to the end as well, and the number of
    // children stays three.
    s->addChild(b);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(s->getChildByName("a"), a);
    EXPECT_EQ(s->getChildIndex(b.get()), 2);
    auto other = Sprite::create();
    // A child has one parent at a time, so adding it elsewhere takes it out of s without an
    // explicit removal.
    other->addChild(a);  // moves it out of s
    EXPECT_EQ(names(), "cb");
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(s->getChildAt(5), nullptr);
}

TEST(DisplayTree, AddedAndRemovedNotificationsBubbleAndReachTheSubtree) {
    auto stage = Stage::create();
    auto layer = Sprite::create();
    auto item = Sprite::create();
    auto inner = Quad::create(1, 1);
    // Done before any listener is attached, so this first adding leaves no line in the log.
    item->addChild(inner);
    std::vector<std::string> log;
    inner->setName("inner");
    item->setName("item");
    layer->setName("layer");
    layer->addEventListener(events::Added, [&](runtime::Event& e) {
        log.push_back("layer saw added of " + dynamic_cast<DisplayObject*>(e.target())->name());
    });
    inner->addEventListener(events::AddedToStage, [&](runtime::Event&) { log.push_back("inner on stage"); });
    inner->addEventListener(events::RemovedFromStage, [&](runtime::Event&) { log.push_back("inner off stage"); });
    item->addEventListener(events::Removed, [&](runtime::Event& e) {
        // Removed bubbles, so item hears it for its children too; the target tells the two cases
        // apart.
        log.push_back(e.target() == item.get() ? "item removed" : "child of item removed");
    });
    stage->addChild(layer);
    // Added comes first and bubbles up to layer; AddedToStage follows and goes down the subtree,
    // reaching inner although its own parent did not change.
    layer->addChild(item);
    item->removeChild(inner);  // a child's removal bubbles through item too
    item->addChild(inner);
    // Removed is sent before RemovedFromStage, and inner hears the latter while still being a
    // child of item.
    item->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"layer saw added of layer", "layer saw added of item", "inner on stage",
                                             "child of item removed", "inner off stage", "layer saw added of inner",
                                             "inner on stage", "item removed", "inner off stage"}));
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(inner->stage(), nullptr);
}

// The frame event skips subtrees where nothing ever listened; whatever is moved, added, removed
// or disposed, it must reach exactly the listeners a walk of the whole stage finds, in its order.
TEST(DisplayTree, TheFrameEventReachesWhatAWalkOfTheWholeTreeFinds) {
    auto stage = Stage::create();
    std::vector<std::shared_ptr<Sprite>> nodes;
    for (int i = 0; i < 24; ++i) {
        nodes.push_back(Sprite::create());
        nodes.back()->setName(std::to_string(i));
    }
    std::vector<std::string> heard;
    // The reference to compare with: a parent before its children, and children from index 0
    // upwards. It asks every object on the stage, so it cannot miss one through a wrongly skipped
    // subtree.
    std::function<void(DisplayObject&, std::vector<std::string>&)> walk = [&](DisplayObject& o, auto& out) {
        if (o.hasEventListener(events::EnterFrame)) out.push_back(o.name());
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
            for (auto& child : c->children()) walk(*child, out);
    };
    // The output of mt19937 for a given seed is fixed by the C++ standard, so the step number in a
    // failure message leads back to the same state on a new run.
    std::mt19937 pick(11);  // a fixed script of tree changes
    auto any = [&] { return nodes[pick() % nodes.size()]; };
    for (int step = 0; step < 3000; ++step) {
        auto a = any(), b = any();
        switch (pick() % 7) {
            case 0: stage->addChild(a); break;
            // a may be b itself or one of its ancestors. The walk would never end on a loop, so
            // this relies on addChildAt turning such moves down.
            case 1: b->addChildAt(a, static_cast<int>(pick() % 3)); break;
            case 2: a->removeFromParent(); break;
            case 3:
                // One listener per node at most: a second would put the name into heard twice,
                // while the walk lists it once.
                if (!a->hasEventListener(events::EnterFrame))
                    a->addEventListener(events::EnterFrame, [&heard, n = a->name()](runtime::Event&) { heard.push_back(n); });
                break;
            case 4: a->removeEventListeners(events::EnterFrame); break;
            // A listener for another event must not make the node hear frames, nor upset what is
            // known of its subtree.
            case 5: a->addEventListener(events::Touch, [](runtime::Event&) {}); break;
            case 6:
                // One in twenty of these picks, or about one step in 140, disposes a node, so the
                // tree has time to grow between disposals.
                if (pick() % 20 == 0) {
                    a->removeFromParent(true);
                    nodes.erase(std::find(nodes.begin(), nodes.end(), a));
                    // A fresh node takes the place of the disposed one and keeps the pool at 24.
                    // Descendants disposed along with it stay in the pool and go on being moved
                    // around.
                    nodes.push_back(Sprite::create());
                    nodes.back()->setName("new" + std::to_string(step));
                }
                break;
        }
        std::vector<std::string> expected;
        walk(*stage, expected);
        heard.clear();
        stage->advanceFrame(1.0 / 60);
        // Checked after each single change, so the step named is the one that first broke the
        // match. The order counts as well as the set of names.
        ASSERT_EQ(heard, expected) << "after step " << step;
    }
}

TEST(DisplayTree, RemoveFromParentWithDisposeDisposesOnceAndSafely) {
    auto s = Sprite::create();
    auto child = Sprite::create();
    auto grandchild = Quad::create(1, 1);
    child->addChild(grandchild);
    s->addChild(child);
    int heard = 0;
    grandchild->addEventListener("ping", [&](runtime::Event&) { ++heard; });
    // Disposal goes down the whole subtree and takes it apart: the grandchild loses its parent
    // along with its listeners.
    child->removeFromParent(true);
    EXPECT_TRUE(child->disposed());
    EXPECT_TRUE(grandchild->disposed());
    EXPECT_EQ(child->numChildren(), 0);
    EXPECT_EQ(grandchild->parent(), nullptr);
    grandchild->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);  // its listeners went with the disposal
    // Disposing has to be repeatable, because several owners may each let go of the same object.
    child->dispose();     // again: nothing happens
    child->removeFromParent(true);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST(DisplayTree, AControlThatDisposesItselfWhenRemovedIsRemovedCleanly) {
    auto s = Sprite::create();
    auto control = Sprite::create();
    s->addChild(control);
    int disposals = 0;
    // The listener lives inside the control, so it captures a raw pointer; a shared one would make
    // the control keep itself alive.
    control->addEventListener(events::Removed, [&, raw = control.get()](runtime::Event& e) {
        if (e.target() != raw) return;
        ++disposals;
        // Runs in the middle of removeFromParent(true), which wants to dispose the control too.
        // Removed must still arrive once for the control and leave the parent's child list intact.
        raw->dispose();
    });
    control->removeFromParent(true);
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST(DisplayTree, DrawingFollowsTheTreeAndSkipsWhatIsNotShown) {
    testing_support::Harness h;
    auto tex = testing_support::solidTexture(8, 8);
    auto layer = Sprite::create();
    layer->setPosition(10, 20);
    layer->setAlpha(0.5f);
    auto img = Image::create(tex);
    img->setX(5);
    auto hidden = Quad::create(3, 3);
    hidden->setVisible(false);
    auto clear = Quad::create(3, 3);
    clear->setAlpha(0);
    auto gone = Quad::create(3, 3);
    gone->dispose();
    layer->addChild(img);
    layer->addChild(hidden);
    layer->addChild(clear);
    layer->addChild(gone);
    h.stage()->addChild(layer);
    h.frames(1);
    auto& quads = h.renderer->quads();
    // Of the four children just the image is drawn: one is invisible, one has alpha 0 and one is
    // disposed.
    ASSERT_EQ(quads.size(), 1u);
    // The layer's 10 plus the image's 5 give 15. Corner 0 is the top left and corner 3 the bottom
    // right, 8 further along both axes at 23, 28.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 15);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 20);
    EXPECT_FLOAT_EQ(quads[0].corners[3].x, 23);
    EXPECT_FLOAT_EQ(quads[0].corners[3].y, 28);
    // The image's own alpha is 1; the half comes from the layer, since alpha multiplies down the
    // tree.
    EXPECT_FLOAT_EQ(quads[0].corners[0].a, 0.5f);
    EXPECT_NE(quads[0].texture, 0u);
}

TEST(DisplayTree, BatchingBreaksOnTextureBlendAndFilter) {
    testing_support::Harness h;
    auto t1 = testing_support::solidTexture(4, 4), t2 = testing_support::solidTexture(4, 4);
    auto grey = ColorMatrixFilter::create();
    grey->setSaturation(0);
    auto add = [&](std::shared_ptr<Texture> t, std::optional<BlendMode> blend, std::shared_ptr<ColorMatrixFilter> f) {
        auto img = Image::create(t);
        img->setBlendMode(blend);
        img->setFilter(f);
        h.stage()->addChild(img);
    };
    add(t1, std::nullopt, nullptr);
    add(Texture::fromTexture(t1, {0, 0, 2, 2}), std::nullopt, nullptr);  // same picture: same call
    add(t2, std::nullopt, nullptr);
    add(t2, BlendMode::Add, nullptr);
    add(t2, BlendMode::Add, nullptr);
    add(t2, BlendMode::Add, grey);
    add(t2, std::nullopt, nullptr);
    h.frames(1);
    std::vector<int> counts;
    for (auto& c : h.renderer->calls()) counts.push_back(c.quads);
    // Seven images make five calls: two on t1, one on t2, two with Add, one with the filter and
    // one plain again. The last has the same state as the third image but cannot join it, since
    // merging across the calls between would change the drawing order.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 2, 1, 1}));
    EXPECT_EQ(h.renderer->drawCalls(), 5);
    // Call 3 is the filtered one, counted from 0, and it carries the matrix of the filter that was
    // set.
    EXPECT_EQ(h.renderer->calls()[3].filter, grey->matrix());
}

TEST(DisplayTree, DisposedTexturesDrawNothingAndReleaseTheirPicture) {
    testing_support::Harness h;
    auto t = testing_support::solidTexture(4, 4);
    auto img = Image::create(t);
    h.stage()->addChild(img);
    h.frames(1);
    EXPECT_EQ(h.renderer->textures().size(), 1u);
    t->dispose();
    // The second call must not release the picture again. The image stays on the stage and just
    // has nothing left to draw.
    t->dispose();
    h.frames(1);
    EXPECT_TRUE(h.renderer->quads().empty());
    EXPECT_TRUE(h.renderer->textures().empty());
}

TEST(DisplayTree, TexturesUploadAgainAfterTheContextCameBack) {
    testing_support::Harness h;
    auto img = Image::create(testing_support::solidTexture(4, 4));
    h.stage()->addChild(img);
    int created = 0;
    // Attached before the first frame, because the first context is also announced there and
    // belongs to the count of two.
    h.gyrfal->addEventListener(Gyrfal::ContextCreated, [&](runtime::Event&) { ++created; });
    h.frames(1);
    EXPECT_EQ(h.renderer->texturesCreated(), 1);
    h.backend->queue({runtime::BackendEvent::Kind::ContextLost});
    h.backend->queue({runtime::BackendEvent::Kind::ContextRestored});
    h.frames(2);
    EXPECT_EQ(created, 2);  // the first context, then the restored one
    EXPECT_EQ(h.renderer->texturesCreated(), 2);
}

TEST(DisplayTree, AContextRestoreReplacesTexturesInsteadOfAddingThem) {
    testing_support::Harness h;
    h.stage()->addChild(Image::create(testing_support::solidTexture(4, 4)));
    h.stage()->addChild(Image::create(testing_support::solidTexture(8, 8)));
    h.frames(1);
    ASSERT_EQ(h.renderer->textures().size(), 2u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        h.backend->queue({runtime::BackendEvent::Kind::ContextLost});
        h.backend->queue({runtime::BackendEvent::Kind::ContextRestored});
        h.frames(2);
        // The recording renderer keeps ids across a restore: each old one must be destroyed.
        EXPECT_EQ(h.renderer->textures().size(), 2u) << "after restore " << cycle + 1;
    }
    // Two textures at the start and two more for each of three restores make eight created, while
    // the number alive stays at two.
    EXPECT_EQ(h.renderer->texturesCreated(), 8);
}

TEST(Texture, AContextTextureIsDestroyedWhereItsRendererStillLives) {
    auto first = std::make_shared<RecordingRenderer>(), second = std::make_shared<RecordingRenderer>();
    // Remembers a texture id together with the renderer and the context number it was made for. It
    // counts as current when both match, and a new one matches nothing.
    ContextTexture t;
    EXPECT_FALSE(t.current(first, 0));
    t.replace(first->createTexture(1, 1, nullptr), first, 0);
    EXPECT_TRUE(t.current(first, 0));
    EXPECT_FALSE(t.current(first, 1));
    EXPECT_FALSE(t.current(second, 0));
    t.replace(first->createTexture(1, 1, nullptr), first, 1);  // the same renderer, a new context
    // One and not two: replace destroyed the old id on the same renderer before taking the new
    // one.
    EXPECT_EQ(first->textures().size(), 1u);
    t.replace(second->createTexture(1, 1, nullptr), second, 1);  // another renderer
    // The old texture has to be destroyed on first, which made it; its id means nothing to second.
    EXPECT_TRUE(first->textures().empty());
    EXPECT_EQ(second->textures().size(), 1u);
    second.reset();  // a renderer gone took its textures with it
    t.replace(first->createTexture(1, 1, nullptr), first, 2);
    EXPECT_TRUE(t.current(first, 2));
    t.release();
    EXPECT_TRUE(first->textures().empty());
    // Id 0 stands for no texture, so a released object is back in its starting state.
    EXPECT_EQ(t.id, 0u);
}

TEST(Texture, SizesInPointsFollowTheScaleAndBadPixelsAreRefused) {
    runtime::Picture pic;
    pic.width = 64;
    pic.height = 32;
    pic.rgba.assign(64 * 32 * 4, 9);
    // The scale is pixels per point: 64 pixels at 0.5 are 128 points wide, while nativeWidth stays
    // in pixels.
    auto t = Texture::fromPicture(pic, 0.5f);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 128);
    EXPECT_FLOAT_EQ(t->nativeWidth(), 64);
    // The region is given in points of the parent, which is 128 by 64. Its left edge 10 gives
    // 10/128, and its bottom 10 + 8 gives 18/64.
    auto sub = Texture::fromTexture(t, {10, 10, 20, 8});
    EXPECT_FLOAT_EQ(sub->u0(), 10.0f / 128);
    EXPECT_FLOAT_EQ(sub->v1(), 18.0f / 64);
    // 64 by 32 pixels of four bytes need 8192 bytes. With 10 left, an upload would read past the
    // end of the buffer, so the picture is refused up front.
    pic.rgba.resize(10);
    EXPECT_EQ(Texture::fromPicture(pic), nullptr);
    EXPECT_EQ(Texture::fromPixels(0, 4, {}), nullptr);
}

TEST(ColorMatrixFilter, SaturationZeroIsGrey) {
    auto f = ColorMatrixFilter::create();
    f->adjustSaturation(-1);
    const auto& m = f->matrix().m;
    // The matrix is stored in rows of five. Equal entries in the three colour rows mean that red,
    // green and blue come out alike, which is grey.
    for (int col = 0; col < 3; ++col) {
        EXPECT_FLOAT_EQ(m[0 * 5 + col], m[1 * 5 + col]);
        EXPECT_FLOAT_EQ(m[1 * 5 + col], m[2 * 5 + col]);
    }
    EXPECT_NEAR(m[0] + m[1] + m[2], 1, 1e-6);  // white stays white
    f->reset();
    EXPECT_EQ(f->matrix(), ColorMatrix());
}

TEST(Viewport, LetterboxesTheDesignSpace) {
    auto wide = Viewport::fit(1920, 1080);
    // The smaller of 1920/1024 = 1.875 and 1080/768 = 1.40625 is taken so that the whole design
    // space fits. It is then 1440 pixels wide, and the 480 left over become 240 on each side.
    EXPECT_FLOAT_EQ(wide.scale, 1080.0f / 768);
    EXPECT_FLOAT_EQ(wide.offsetY, 0);
    EXPECT_FLOAT_EQ(wide.offsetX, (1920 - 1024 * (1080.0f / 768)) / 2);
    auto tall = Viewport::fit(1024, 1024);
    EXPECT_FLOAT_EQ(tall.scale, 1);
    // The width fits at scale 1, and the 1024 - 768 = 256 spare rows are split evenly above and
    // below.
    EXPECT_FLOAT_EQ(tall.offsetY, 128);
    // High-density window: 800 x 600 window points, 1600 x 1200 drawable pixels.
    auto hd = Viewport::fit(1600, 1200);
    // Window points are turned into pixels first: 400, 300 is 800, 600 in the drawable, and
    // divided by the scale of 1.5625 that is 512, 384.
    Point p = hd.windowToDesign(400, 300, 800, 600, 1600, 1200);
    EXPECT_NEAR(p.x, 512, 1e-3);
    EXPECT_NEAR(p.y, 384, 1e-3);
    Point w = hd.designToWindow(512, 384, 800, 600, 1600, 1200);
    EXPECT_NEAR(w.x, 400, 1e-3);
}

}  // namespace

// Atlases keep no pixels once on the GPU: after a context restore they draw nothing (not a
// plain quad) until their pixels are fetched again, once, and then upload as before.
TEST(DisplayTree, AReloadingTextureKeepsNoPixelsAndFetchesThemOnceAfterARestore) {
    testing_support::Harness h;
    // Makes the recorder a renderer that looks at pixels, so a restore really needs them back, and
    // lets the test read what was uploaded.
    h.renderer->setKeepPixels(true);
    auto make = [] {
        runtime::Picture p;
        p.width = 2;
        p.height = 2;
        p.rgba.assign(16, 200);
        return p;
    };
    int asked = 0;
    // Holds the callback the texture hands over, so the test decides in which frame the pixels
    // arrive.
    std::function<void(std::shared_ptr<runtime::Picture>)> answer;
    runtime::Picture first = make();
    auto texture = Texture::fromPictureReloading(std::move(first), 1, [&](auto done) {
        ++asked;
        answer = done;
    });
    ASSERT_TRUE(texture);
    EXPECT_TRUE(first.rgba.empty());  // taken over, not copied
    h.stage()->addChild(Image::create(texture));
    h.frames(1);
    ASSERT_EQ(h.renderer->textures().size(), 1u);
    // The first frame uploaded the picture, and the copy in main memory was let go right after.
    EXPECT_FALSE(texture->root()->hasPixels());
    EXPECT_EQ(h.renderer->textures().begin()->second.rgba[0], 200);

    h.backend->queue({runtime::BackendEvent::Kind::ContextLost});
    h.backend->queue({runtime::BackendEvent::Kind::ContextRestored});
    h.frames(3);
    EXPECT_EQ(asked, 1);  // asked once, however many frames wait
    EXPECT_TRUE(texture->root()->awaitingPixels());
    EXPECT_TRUE(h.renderer->quads().empty());  // nothing drawn meanwhile
    // Read before the answer is given, so the check below proves that the arriving pixels cause
    // exactly one upload.
    const int created = h.renderer->texturesCreated();
    answer(std::make_shared<runtime::Picture>(make()));
    h.frames(1);
    EXPECT_EQ(h.renderer->texturesCreated(), created + 1);
    EXPECT_EQ(h.renderer->quads().size(), 1u);
    EXPECT_FALSE(texture->root()->hasPixels());

    // Pixels that do not fit the texture are refused, and it is not asked for again.
    h.backend->queue({runtime::BackendEvent::Kind::ContextLost});
    h.backend->queue({runtime::BackendEvent::Kind::ContextRestored});
    h.frames(2);
    EXPECT_EQ(asked, 2);
    auto wrong = std::make_shared<runtime::Picture>(make());
    // The texture is 2 wide, so a picture claiming a width of 1 does not match it, although its
    // byte count is unchanged.
    wrong->width = 1;
    answer(wrong);
    h.frames(2);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(h.renderer->quads().empty());
}

// A picture's size alone makes a texture for a renderer that never looks at pixels: it draws
// with it, also after a restore, and nothing is fetched; a renderer that looks at pixels has
// them fetched once.
TEST(DisplayTree, ASizedTextureFetchesPixelsOnlyForARendererThatLooksAtThem) {
    for (bool looks : {false, true}) {
        testing_support::Harness h;
        h.renderer->setKeepPixels(looks);
        int asked = 0;
        // Width and height are set but rgba stays empty; that must be enough to make a texture of
        // 8 by 4 points.
        runtime::Picture sized;
        sized.width = 8;
        sized.height = 4;
        // The callback is dropped without an answer, so for a renderer that looks at pixels the
        // one request stays open across the restore and must not be repeated.
        auto texture = Texture::fromPictureReloading(std::move(sized), 1, [&](auto) { ++asked; });
        ASSERT_TRUE(texture);
        EXPECT_FLOAT_EQ(texture->width(), 8);
        h.stage()->addChild(Image::create(texture));
        h.frames(1);
        h.backend->queue({runtime::BackendEvent::Kind::ContextLost});
        h.backend->queue({runtime::BackendEvent::Kind::ContextRestored});
        h.frames(2);
        EXPECT_EQ(asked, looks ? 1 : 0) << looks;
        // Without its pixels the texture draws nothing for a renderer that looks at them; the
        // other kind gets its quad straight after the restore.
        EXPECT_EQ(h.renderer->quads().size(), looks ? 0u : 1u) << looks;
        if (!looks) {
            ASSERT_EQ(h.renderer->textures().size(), 1u);
            // The size from the picture still reaches the renderer when there are no pixels to go
            // with it.
            EXPECT_EQ(h.renderer->textures().begin()->second.width, 8);
        }
    }
}
