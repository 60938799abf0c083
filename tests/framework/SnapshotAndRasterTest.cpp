// The structure snapshot format and its JSON round trip, and the rasteriser's capture rules.
#include "FrameworkFakes.h"
#include "framework/depositary/AddonsDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/depositary/virtual/VirtualDisplayObject.h"

using fakes::FakeObject;
using Kind = framework::NativeDisplayObject::Kind;
using nlohmann::json;

namespace {

std::shared_ptr<FakeObject> object(Kind kind, const std::string& name, const std::string& cls) {
    auto o = std::make_shared<FakeObject>();
    o->k = kind;
    o->n = name;
    o->cls = cls;
    // Left, top, width and height: the registration point lies inside the box, 5 right of and 4
    // below its corner, so a test notices if the offset is forgotten.
    o->box = {-5, -4, 40, 30};
    return o;
}

// A form whose seven children each exercise one recording rule; the tests below count on exactly
// this order and these names.
std::shared_ptr<FakeObject> sampleForm() {
    auto form = object(Kind::Clip, "form", "views::AssetForm");
    form->frames = 3;
    form->px = 12;
    form->py = 7;
    form->rot = 30;
    auto label = object(Kind::TextField, "txt", "flash.text::TextField");
    label->txt = "Hello";
    label->font = "Vardemont";
    label->size = 18;
    label->fcolor = 0xffcc00;
    label->align = "center";
    // Three filters for two rules: the glow carries a key that must be dropped, and the bevel must
    // vanish as a whole, leaving the glow and the drop shadow.
    label->filterList = {{{"class", "GlowFilter"}, {"color", 255}, {"blurX", 4}, {"bogus", 1}},
                         {{"class", "BevelFilter"}, {"angle", 45}},
                         {{"class", "DropShadowFilter"}, {"distance", 2}, {"angle", 90}}};
    auto button = object(Kind::Button, "btn", "views::AssetCloseButton");
    // Named like an automatically numbered instance and without a class name property, so it is
    // expected to be left out.
    auto automatic = object(Kind::Clip, "instance12", "views::Dot");
    auto namedByClass = object(Kind::Clip, "instance13", "views::Tile");
    // The same kind of automatic name, but this property earns the child its place in the
    // snapshot.
    namedByClass->classNameProp = "AssetItem";
    auto shape = object(Kind::Shape, "shape", "flash.display::Shape");
    // Two children share a name on purpose: both are recorded, and a lookup by name has to choose
    // one.
    auto twin1 = object(Kind::Clip, "twin", "views::One");
    auto twin2 = object(Kind::Clip, "twin", "views::Two");
    form->kids = {label, button, automatic, namedByClass, shape, twin1, twin2};
    return form;
}

TEST(SnapshotTest, RecordsKindsNamesAndTextStyles) {
    auto form = sampleForm();
    VirtualDisplayObject snap(form);
    const json& r = snap.object();
    EXPECT_EQ(snap.type(), VirtualDisplayObject::CLIP);
    EXPECT_EQ(snap.className(), "views::AssetForm");
    EXPECT_EQ(snap.totalFrames(), 3);
    // The offset is the form's position plus the corner of its box: 12 - 5 = 7 across and 7 - 4 =
    // 3 down.
    EXPECT_DOUBLE_EQ(snap.dxX(), 12 - 5);
    EXPECT_DOUBLE_EQ(snap.dyY(), 7 - 4);
    EXPECT_DOUBLE_EQ(snap.rotation(), 30);
    EXPECT_DOUBLE_EQ(snap.width(), 40);  // measured without its rotation
    EXPECT_DOUBLE_EQ(form->rot, 30);     // and the rotation is put back
    // The form has three frames and must stand on its first one after the snapshot.
    EXPECT_EQ(form->current, 1);

    std::vector<std::string> recorded;
    for (auto& child : snap.childrens()) recorded.push_back(child->name());
    // Five of the seven children, in their original order: "instance12" and the shape are missing,
    // and the twins are not merged.
    EXPECT_EQ(recorded, (std::vector<std::string>{"txt", "btn", "instance13", "twin", "twin"}));

    auto text = snap.getChildrenByName("txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type(), VirtualDisplayObject::TEXT);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->fontName(), "Vardemont");
    EXPECT_EQ(text->fontSize(), 18);
    EXPECT_EQ(text->fontAlign(), "center");
    // The keys must be absent altogether; contains() would still find one that was present with a
    // null value.
    for (const char* key : {"nf", "ch", "pr"}) EXPECT_FALSE(text->object().contains(key)) << key;
    auto filters = text->fontFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0]["class"], "GlowFilter");
    EXPECT_FALSE(filters[0].contains("bogus"));
    EXPECT_EQ(filters[1]["class"], "DropShadowFilter");

    auto button = snap.getChildrenByName("btn");
    EXPECT_EQ(button->type(), VirtualDisplayObject::BUTTON);
    for (const char* key : {"nf", "ch", "pr", "txt", "fn"}) EXPECT_FALSE(button->object().contains(key)) << key;
    // With equal names the later child wins, so "twin" finds views::Two.
    EXPECT_EQ(snap.getChildrenByName("twin")->className(), "views::Two");
    // The class name property arrives as a parameter of the recorded child.
    EXPECT_EQ(snap.getChildrenByName("instance13")->params()["className"], "AssetItem");
    EXPECT_TRUE(r.contains("pr"));
}

TEST(SnapshotTest, JsonRoundTripGivesTheSameTree) {
    VirtualDisplayObject snap(sampleForm());
    std::string text = snap.object().dump();
    // Goes through real text rather than copying the JSON value, so anything that does not survive
    // dump() and parse() shows up here.
    auto back = VirtualDisplayObject::cloneByObject(json::parse(text));
    EXPECT_EQ(back->object(), snap.object());
    ASSERT_EQ(back->childrens().size(), snap.childrens().size());
    // The rebuilt children are compared one by one as well, because equal JSON at the top does not
    // prove that the child objects were rebuilt from it.
    for (std::size_t i = 0; i < snap.childrens().size(); ++i)
        EXPECT_EQ(back->childrens()[i]->object(), snap.childrens()[i]->object());
    // The second way in: filling an existing empty object must give the same result as
    // cloneByObject().
    VirtualDisplayObject empty;
    empty.setObject(snap.object());
    EXPECT_EQ(empty.object(), snap.object());
    EXPECT_EQ(empty.childrens().size(), 5u);
}

TEST(SnapshotTest, AParameterClipKeepsItsParametersAndNoChildren) {
    auto clip = object(Kind::Clip, "item", "views::AssetItemFoo");
    clip->params = {{"id", "game7"}, {"speed", 3}};
    // This child would otherwise be recorded; for a clip with parameters it must appear neither
    // among the children nor in the JSON.
    clip->kids = {object(Kind::Clip, "img", "views::Img")};
    VirtualDisplayObject snap(clip);
    EXPECT_EQ(snap.params(), (json{{"id", "game7"}, {"speed", 3}}));
    EXPECT_TRUE(snap.childrens().empty());
    EXPECT_TRUE(snap.object()["ch"].empty());
}

class RasterTest : public fakes::FrameworkTest {
protected:
    // The base set-up has to run first; the facade and the context that the raster tests draw on
    // are built on top of it.
    void SetUp() override {
        FrameworkTest::SetUp();
        iniFacade();
        createContext();
    }
    HalcyardGameFrameworkDepositaryManager& manager() { return HalcyardGameFrameworkDepositaryManager::instance(); }
};

TEST_F(RasterTest, WithoutAHintTransparentMarginsAreCutAway) {
    auto clip = object(Kind::Clip, "pic", "views::Pic");
    clip->box = {-50, -30, 100, 60};  // registration point inside
    clip->inner = {-40, -20, 80, 40};  // a 10 px transparent border all round
    clip->color = 0xff336699;
    auto picture = manager().getBitmapDataByDisplayObject(clip);
    ASSERT_TRUE(picture);
    // 100 x 60 less 10 px on each side leaves 80 x 40.
    EXPECT_EQ(picture->width, 80);
    EXPECT_EQ(picture->height, 40);
    // Opposite corners together show that the cut is exact: a margin left at the top or left would
    // make the first one transparent, a shifted capture the last one.
    EXPECT_EQ(framework::getPixel32(*picture, 0, 0), 0xff336699u);
    EXPECT_EQ(framework::getPixel32(*picture, 79, 39), 0xff336699u);
}

TEST_F(RasterTest, AHintSetsTheCaptureAndIsNotDrawn) {
    auto clip = object(Kind::Clip, "pic", "views::Pic");
    clip->box = {0, 0, 100, 60};
    clip->inner = {30, 20, 10, 10};
    clip->color = 0xffffffff;
    auto hint = object(Kind::Clip, "hint", "views::Hint");
    hint->box = {0, 0, 64, 48};
    hint->px = 8;
    hint->inner = {0, 0, 64, 48};
    hint->color = 0xffff0000;
    clip->kids = {hint};
    auto picture = manager().getBitmapDataByDisplayObject(clip);
    // The size comes from the hint's 64 x 48, neither from the clip's 100 x 60 box nor from its 10
    // x 10 of visible picture.
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 48);
    EXPECT_FALSE(hint->shown);
    EXPECT_EQ(framework::getPixel32(*picture, 0, 0), 0u);                       // margin kept, hint not drawn
    // The hint starts at x = 8, so the clip's x = 30 lands in column 22.
    EXPECT_EQ(framework::getPixel32(*picture, 30 - 8, 20), 0xffffffffu);        // the clip's own picture

    // A hint drawn at half size and turned a quarter: its rectangle as it stands in the clip.
    hint->shown = true;
    // Half size makes the hint 32 x 24 and the quarter turn swaps that to 24 x 32. Turning about
    // its registration point puts it to the left of x = 40, so it covers 16 to 40 and the clip's x
    // = 30 lands in column 14. The hint had to be shown again first, since the previous capture
    // left it hidden.
    hint->sx = hint->sy = 0.5;
    hint->rot = 90;
    hint->px = 40;
    auto turned = manager().getBitmapDataByDisplayObject(clip);
    EXPECT_EQ(turned->width, 24);
    EXPECT_EQ(turned->height, 32);
    EXPECT_EQ(framework::getPixel32(*turned, 30 - 16, 20), 0xffffffffu);  // the capture starts at x = 16
}

TEST_F(RasterTest, ClassesBecomeOneTexturePerFrameOrTwoForAButton) {
    // The library holds factories, so each request builds a new object and no state is carried
    // over from an earlier capture.
    library->objects["AssetCloseButton"] = [] {
        auto b = object(Kind::Button, "close", "views::AssetCloseButton");
        // Only the up and down states are given pictures, matching the two textures expected of a
        // button.
        for (auto* state : {&b->up, &b->down}) {
            *state = object(Kind::Clip, "state", "views::State");
            (*state)->inner = {0, 0, 10, 10};
            (*state)->color = 0xff00ff00;
        }
        return b;
    };
    library->objects["AssetPreloader"] = [] {
        auto c = object(Kind::Clip, "spin", "views::AssetPreloader");
        c->frames = 4;
        c->inner = {0, 0, 12, 12};
        c->color = 0xffffffff;
        return c;
    };
    auto& addons = *facade().depositary();
    EXPECT_EQ(addons.getTexturesByDisplayObject("AssetCloseButton").size(), 2u);
    // The package in front of the class name is ignored: the library knows only "AssetPreloader",
    // and its four frames give four textures.
    EXPECT_EQ(addons.getTexturesByDisplayObject("pkg.views.AssetPreloader").size(), 4u);
    // An unknown class is no exception: the caller gets an empty list and the log gets the error.
    EXPECT_TRUE(addons.getTexturesByDisplayObject("AssetMissing").empty());
    EXPECT_TRUE(logged("Error: GameFormAsset ' AssetMissing ' class is not exist"));
    auto cached = addons.getTextureByInstanceName("AssetPreloader");
    // The second request must return the very same texture, not an equal new one.
    EXPECT_EQ(cached, addons.getTextureByInstanceName("AssetPreloader"));
    EXPECT_FALSE(addons.getBitmapDataByName("Asset_game7"));
}

TEST_F(RasterTest, GeneratedStructureIsAnsweredFromTheMapOnly) {
    library->objects["AssetNew"] = [] { return object(Kind::Clip, "new", "views::AssetNew"); };
    auto& addons = *facade().depositary();
    // A name the library cannot supply is simply left out of the map; the others are still
    // generated.
    auto text = addons.generateVirtualStructure({"AssetNew", "AssetAbsent"});
    auto map = json::parse(text);
    EXPECT_TRUE(map.contains("AssetNew"));
    EXPECT_FALSE(map.contains("AssetAbsent"));
    ASSERT_TRUE(addons.getVirtualDisplayObjectByName("AssetNew"));
    // Added after the map was generated: the library could supply it now, yet the lookup must not
    // fall back to the library.
    library->objects["AssetLater"] = [] { return object(Kind::Clip, "later", "views::AssetLater"); };
    EXPECT_FALSE(addons.getVirtualDisplayObjectByName("AssetLater"));
}

}  // namespace
