// Drawing a library clip frame by frame: the clip's own class at the clip's scale, its text
// emptied, frames marked "empty" left out with their size.
#include "FrameworkFakes.h"
#include "raster/BmpFrames.h"

namespace {

using fakes::FakeObject;

class BmpFramesTest : public fakes::FrameworkTest {
protected:
    // The facade is started before each test; the tests themselves only fill the library and ask
    // for frames.
    void SetUp() override {
        FrameworkTest::SetUp();
        iniFacade();
    }
};

TEST_F(BmpFramesTest, EveryFrameIsDrawnAtTheClipsScaleWithItsTextEmptied) {
    std::shared_ptr<FakeObject> made;
    // The factory hands its instance out through `made`, so the test can look at the object that
    // was really drawn, which is not `onScreen`.
    library->objects["views::Badge"] = [&made] {
        made = std::make_shared<FakeObject>();
        made->cls = "views::Badge";
        made->box = {0, 0, 20, 10};
        made->inner = {0, 0, 20, 10};
        made->color = 0xffff0000;
        made->frames = 2;
        auto tf = std::make_shared<FakeObject>();
        tf->n = "tf";
        tf->k = framework::NativeDisplayObject::Kind::TextField;
        tf->txt = "12";
        made->kids.push_back(tf);
        return made;
    };
    // Only the class name and the transform are given here. The box, the frame count and the
    // colour belong to the library's own instance, so a result of 40 by 20 has to come from its 20
    // by 10 box at scale 2.
    FakeObject onScreen;
    onScreen.cls = "views::Badge";
    onScreen.sx = onScreen.sy = 2;
    onScreen.px = 300;
    auto frames = BmpFrames::createBmpFramesFromMC(onScreen);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->totalFrames, 2);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sx, 2);
    EXPECT_EQ(made->px, 300);
    EXPECT_EQ(made->kids[0]->txt, "");
    EXPECT_EQ(made->current, 2);  // walked to the last frame
    for (auto& picture : frames->frames) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 40);
        EXPECT_EQ(picture->height, 20);
        // Pixel (38, 18) at scale 2 falls in unit (19, 9), the last one of the box, so it is red
        // only if the content was enlarged along with the picture.
        EXPECT_EQ(framework::getPixel32(*picture, 38, 18), 0xffff0000u);
    }
    // The clip stands at x 300, but that position does not enter the frame offsets.
    EXPECT_EQ(frames->frameXs, (std::vector<double>{0, 0}));
}

TEST_F(BmpFramesTest, AFrameMarkedEmptyIsNotDrawnAndAnUnknownClassGivesNothing) {
    library->objects["views::Gap"] = [] {
        auto o = std::make_shared<FakeObject>();
        o->cls = "views::Gap";
        o->box = {0, 0, 8, 8};
        // The marker is a child named "empty", and its own box counts, not the clip's 8 by 8: 5 by
        // 3 at scale 2 gives the 10 by 6 expected below.
        auto empty = std::make_shared<FakeObject>();
        empty->n = "empty";
        empty->box = {0, 0, 5, 3};
        o->kids.push_back(empty);
        return o;
    };
    FakeObject gap;
    gap.cls = "views::Gap";
    gap.sx = gap.sy = 2;
    auto frames = BmpFrames::createBmpFramesFromMC(gap);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->totalFrames, 1);
    // An empty frame keeps its index: the picture is null and the size stands in `frameFlags` at
    // the same place.
    EXPECT_FALSE(frames->frames[0]);
    ASSERT_TRUE(frames->frameFlags[0]);
    EXPECT_EQ(frames->frameFlags[0]->width, 10);
    EXPECT_EQ(frames->frameFlags[0]->height, 6);

    FakeObject unknown;
    unknown.cls = "views::Nothing";
    EXPECT_FALSE(BmpFrames::createBmpFramesFromMC(unknown));
    EXPECT_TRUE(logged("no class views::Nothing"));
}

}  // namespace
