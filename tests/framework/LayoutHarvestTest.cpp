// The design tools that harvest layout records from a screen's vector layout: one frame through
// GV's frame parser, and a whole library clip through the main class's parsingScreens.
#include "FrameworkFakes.h"
#include "Vardemont.h"
#include "backend/headless/HeadlessBackend.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "runtime/Application.h"
#include "runtime/PageBridge.h"
#include "runtime/native/NativeLibrary.h"
#include "LayoutHarvest.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

using fakes::FakeObject;
using Kind = framework::NativeDisplayObject::Kind;

namespace {

// A clip whose children depend on the frame shown, as a timeline's do.
class FramedClip : public FakeObject {
public:
    std::vector<std::vector<std::shared_ptr<FakeObject>>> perFrame;
    // Children follow `current`, so moving the clip to another frame swaps the whole list, which
    // is what lets the tests tell one frame's records from the other's.
    std::vector<std::shared_ptr<framework::NativeDisplayObject>> children() const override {
        // Frames count from 1 and the vector from 0. The range check comes before the subtraction:
        // frame 0 would become -1 and, cast to an unsigned index, a huge one. A frame outside the
        // range simply has no children.
        if (current < 1 || current > static_cast<int>(perFrame.size())) return {};
        const auto& list = perFrame[static_cast<std::size_t>(current - 1)];
        // The iterator pair converts each fake pointer to the interface type. The objects stay
        // shared, so what the harvest does to a child, such as emptying its text, shows in the
        // sample screen.
        return {list.begin(), list.end()};
    }
};

// Instance name and class name are passed separately because a record may be keyed by either. Each
// object gets the same 40 by 30 box unless the caller replaces it, as textField does.
std::shared_ptr<FakeObject> make(Kind kind, const std::string& name, const std::string& cls, double x, double y) {
    auto o = std::make_shared<FakeObject>();
    o->k = kind;
    o->n = name;
    o->cls = cls;
    o->px = x;
    o->py = y;
    o->box = {0, 0, 40, 30};
    return o;
}

// The text starts non-empty so that a test can see the harvest empty it, and the style values are
// distinctive enough to be recognised in the record they end up in.
std::shared_ptr<FakeObject> textField(const std::string& name, double x, double y, double w, double h) {
    auto tf = make(Kind::TextField, name, "flash.text::TextField", x, y);
    tf->box = {0, 0, w, h};
    tf->txt = "Sample";
    tf->size = 25;
    tf->fcolor = 0xBD8628;
    tf->align = "left";
    tf->alp = 0.5;
    return tf;
}

// A screen of two frames: named, automatic and excluded clip names, a clip with its own "tf",
// a loose text field, and children that yield nothing (a shape, a native button).
std::shared_ptr<FramedClip> sampleScreen() {
    // The order of the children matters: the first test reaches the slot as perFrame[0][4], the
    // fifth child of frame 1, so a new child must go after it or that index must change too.
    auto screen = std::make_shared<FramedClip>();
    screen->n = "ScreenSlot";
    screen->cls = "screens::ScreenSlotLayout";
    // Set by hand, apart from perFrame, and the two must agree: a smaller number hides a frame
    // from a walk, a larger one leads to frames without children.
    screen->frames = 2;
    auto slot = make(Kind::Clip, "AssetSlot1", "views::AssetSlot", 412.5, 120);
    auto label = textField("tf", 8, 9, 152.4, 38.1);
    slot->kids = {label};
    screen->perFrame = {
        {make(Kind::Clip, "SlotBtnExit", "BtnExit", 958, 6), make(Kind::Clip, "instance7", "AssetUpKorona", 1, 2),
         make(Kind::Clip, "m", "AssetDownCorona", 3, 4), make(Kind::Clip, "", "AssetBackBg", -0.45, 0), slot,
         textField("tf_empty1", 420.25, 145.85, 252.1, 51.7), make(Kind::Shape, "shape", "flash.display::Shape", 0, 0),
         make(Kind::Button, "btn", "views::Button", 0, 0)},
        {make(Kind::Clip, "AssetSlot2", "views::AssetSlot", 412.5, 300)},
    };
    return screen;
}

// Adds nothing of its own; the fake host, the fake library and the captured log lines used below
// come from the shared fixture.
class LayoutHarvestTest : public fakes::FrameworkTest {};

TEST_F(LayoutHarvestTest, OneFrameYieldsClipAndTextRecords) {
    auto screen = sampleScreen();
    // Keeps hold of the slot's label, since its text is checked after the parse. The cast holds
    // because sampleScreen put a FakeObject there.
    auto label = std::static_pointer_cast<FakeObject>(screen->perFrame[0][4]->kids[0]);
    // The third argument becomes the prefix of loose text fields: "ScreenSlot" and "tf_empty1"
    // give the key "ScreenSlot_tf_empty1". Clips are keyed without it.
    LayoutHarvest::parseFrames(screen, 1, screen->name());
    EXPECT_EQ(screen->current, 1);

    struct Expected {
        const char* key;
        const char* texture;
        double x, y;
    };
    const Expected clips[] = {
        {"SlotBtnExit", "BtnExit", 958, 6},
        {"AssetUpKorona", "AssetUpKorona", 1, 2},    // automatic instance name: keyed by class
        {"AssetDownCorona", "AssetDownCorona", 3, 4}, // "m" is an excluded name
        {"AssetBackBg", "AssetBackBg", -0.45, 0},    // so is the empty name
        {"AssetSlot1", "AssetSlot", 412.5, 120},     // the package is not part of the prefix
    };
    for (const auto& c : clips) {
        auto vo = GV::getParamByElementName(c.key);
        // Stops the test here on a missing record, as the lines below dereference it; the key in
        // the message says which row failed.
        ASSERT_TRUE(vo) << c.key;
        EXPECT_EQ(vo->nameClip(), c.key);
        EXPECT_EQ(vo->id(), c.texture) << c.key;
        EXPECT_EQ(vo->idTexture(), std::optional<std::string>(c.texture)) << c.key;
        // Compared exactly, not within a tolerance: positions such as -0.45 and 412.5 have to
        // reach the record unrounded.
        EXPECT_EQ(vo->x(), c.x) << c.key;
        EXPECT_EQ(vo->y(), c.y) << c.key;
    }
    // A clip without a "tf" child has a record but no text style, so callers must test text()
    // before using it.
    EXPECT_EQ(GV::getParamByElementName("SlotBtnExit")->text(), nullptr);
    EXPECT_EQ(GV::getParamByElementName("instance7"), nullptr);
    EXPECT_EQ(GV::getParamByElementName("m"), nullptr);
    EXPECT_EQ(GV::getParamByElementName("shape"), nullptr);
    EXPECT_EQ(GV::getParamByElementName("btn"), nullptr);
    EXPECT_EQ(GV::getParamByElementName("AssetSlot2"), nullptr);  // on the other frame

    // The clip's own "tf" gives its style and is emptied.
    auto slot = GV::getParamByElementName("AssetSlot1");
    ASSERT_TRUE(slot->text());
    // The style's position is local to the clip: 8 and 9 as set on the label, not 420.5 and 129,
    // which adding the slot's own 412.5 and 120 would give.
    EXPECT_FLOAT_EQ(slot->text()->xy().x, 8);
    EXPECT_FLOAT_EQ(slot->text()->xy().y, 9);
    EXPECT_DOUBLE_EQ(slot->text()->width(), 152.4);
    EXPECT_EQ(label->txt, "");

    auto text = GV::getParamByElementName("ScreenSlot_tf_empty1");
    ASSERT_TRUE(text && text->text());
    EXPECT_EQ(text->id(), "ScreenSlot_tf_empty1");
    EXPECT_EQ(text->nameClip(), "ScreenSlot_tf_empty1");
    EXPECT_FALSE(text->idTexture().has_value());
    // A loose field's position is held in its text style; the record's own x and y stay unset,
    // which is NaN here. NaN equals nothing, itself included, hence isnan and not a comparison.
    EXPECT_TRUE(std::isnan(text->x()));
    EXPECT_TRUE(std::isnan(text->y()));
    const VoTextField& s = *text->text();
    // The style keeps its position as floats, and 145.85 has no exact binary form, so the expected
    // values are floats too and compared with a float tolerance.
    EXPECT_FLOAT_EQ(s.xy().x, 420.25f);
    EXPECT_FLOAT_EQ(s.xy().y, 145.85f);
    EXPECT_DOUBLE_EQ(s.width(), 252.1);
    EXPECT_DOUBLE_EQ(s.height(), 51.7);
    EXPECT_EQ(s.align(), "left");
    EXPECT_EQ(s.size(), 25);
    EXPECT_EQ(s.color(), 0xBD8628u);
    EXPECT_DOUBLE_EQ(s.alpha(), 0.5);
    EXPECT_FALSE(s.bold());
    EXPECT_FALSE(s.name().has_value());

    // Unset numbers are written as null, so the text record carries the table's nulls.
    runtime::Value table = LayoutHarvest::serialization();
    const runtime::Record* r = table.map()->at("ScreenSlot_tf_empty1").record();
    // The key is present and holds null, rather than being left out: the entry is dereferenced
    // before it is asked whether it is null.
    EXPECT_TRUE(r->find("x")->isNull());
    EXPECT_TRUE(r->find("idTexture")->isNull());

    // Parsing frame 2 adds to the records of frame 1 instead of starting over, so a caller can
    // build up a whole screen by calling this once per frame.
    LayoutHarvest::parseFrames(screen, 2, screen->name());
    EXPECT_EQ(screen->current, 2);
    ASSERT_TRUE(GV::getParamByElementName("AssetSlot2"));
    EXPECT_EQ(GV::getParamByElementName("AssetSlot2")->y(), 300);
    EXPECT_TRUE(GV::getParamByElementName("SlotBtnExit"));  // earlier frames' records stay
}

TEST_F(LayoutHarvestTest, ParsingScreensWalksEveryFrameAndLogsTheTable) {
    auto screen = sampleScreen();
    // The root is made anew at each call, but the screen is captured as a shared pointer, so the
    // clip that parsingScreens walks is the one whose current frame is checked below.
    library->objects["AssetScreens"] = [screen] {
        auto root = make(Kind::Clip, "", "AssetScreens", 0, 0);
        // Besides the screen, the root has a text field and a button of its own. Neither is
        // treated as a screen: they add no record to the count and no idScreen line to the log.
        root->kids = {screen, textField("loose", 0, 0, 10, 10), make(Kind::Button, "btn", "views::Button", 0, 0)};
        return root;
    };
    auto main = Vardemont::create(nullptr);
    runtime::Value obj = main->parsingScreens("AssetScreens");
    ASSERT_TRUE(obj.map());
    // Frame 1 gives five clips and one loose text field, frame 2 gives AssetSlot2: 5 + 1 + 1 = 7.
    // The shape and the native button count for nothing.
    EXPECT_EQ(obj.map()->size(), 7u);  // six records of frame 1, one of frame 2
    EXPECT_TRUE(obj.map()->count("AssetSlot2"));
    EXPECT_TRUE(obj.map()->count("ScreenSlot_tf_empty1"));
    EXPECT_EQ(screen->current, 2);  // walked to the last frame

    // Keeps just the lines that begin with the tool's prefix (rfind from position 0 matches only
    // at the start), so other log output can't upset the count or the order.
    std::vector<std::string> tool;
    for (const auto& l : lines())
        if (l.rfind("Vardemont.parsingScreens()", 0) == 0) tool.push_back(l);
    // One idScreen line for the screen, not one per frame, and then a single line with the
    // finished table.
    ASSERT_EQ(tool.size(), 2u);
    EXPECT_EQ(tool[0], "Vardemont.parsingScreens() idScreen ScreenSlot");
    EXPECT_EQ(tool[1], "Vardemont.parsingScreens() objCrypt " + runtime::toPageJson(obj));

    // Read back through JSON text: the unset position of a text record loads as 0.
    auto text = GV::getParamByElementName("ScreenSlot_tf_empty1");
    ASSERT_TRUE(text && text->text());
    // The record in GV is thus the one read back, not the one first harvested: after parseFrames
    // alone the same x was NaN, in the first test.
    EXPECT_EQ(text->x(), 0);
    EXPECT_EQ(text->text()->size(), 25);
}

TEST_F(LayoutHarvestTest, ParsingScreensOfAnUnknownClassLogsAndAnswersAnEmptyTable) {
    auto main = Vardemont::create(nullptr);
    runtime::Value obj = main->parsingScreens("NoSuchScreens");
    // An unknown class still answers a map, just an empty one, so a caller may walk the result
    // without a check for null.
    ASSERT_TRUE(obj.map());
    EXPECT_TRUE(obj.map()->empty());
    EXPECT_TRUE(logged("Vardemont.parsingScreens() no clip of the class NoSuchScreens"));
    EXPECT_TRUE(GV::dicScreens.empty());
}

TEST_F(LayoutHarvestTest, ParsingScreensReadsTheRuntimesLibraryClips) {
    runtime::Application::Options options;
    // A fixed seed and step keep the run repeatable. This test uses a real application in place of
    // the fake library, to show that clips described in JSON are harvested the same way.
    options.seed = 1;
    options.fixedStep = 1.0 / 64;
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(1024, 768), options);
    std::string error;
    auto clips = runtime::NativeLibrary::parse(R"({
      "clips": {
        "AssetScreens": {"frames": [[{"type": "clip", "clip": "ScreenMap"}]]},
        "ScreenMap": {"frames": [
          [{"type": "clip", "clip": "AssetLevelButton", "name": "level1", "x": 96, "y": 280.5},
           {"type": "text", "name": "tf_title", "x": 10, "y": 20, "width": 300, "height": 40, "size": 28,
            "color": "#FEC132", "align": "center", "text": "Map", "alpha": 0.75}],
          [{"type": "clip", "clip": "AssetLevelButton", "name": "level2", "x": 150, "y": 300}]]},
        "AssetLevelButton": {"frames": [[{"type": "rect", "width": 40, "height": 40, "color": "#FF0000"},
                                         {"type": "text", "name": "tf", "x": 4, "y": 6, "width": 32, "height": 20,
                                          "size": 18, "color": "#6C4100", "align": "center", "text": "7"}]]}
      }
    })",
                                               nullptr, error);
    // A failed parse gives no library and its reason in `error`, which is printed here.
    ASSERT_TRUE(clips) << error;
    // The clips become classes of this application, which is how parsingScreens can find
    // "AssetScreens" by name once the facade is bound to a library on the same application.
    clips->registerClasses(app.classes());
    HalcyardGameFrameworkAddons::bindHost(host, std::make_shared<RuntimeNativeLibrary>(app));

    runtime::Value obj = Vardemont::create(nullptr)->parsingScreens("AssetScreens");
    ASSERT_TRUE(obj.map());
    // Frame 1 gives level1 and the title, frame 2 gives level2. The rectangle inside each button
    // is a shape and makes no record.
    EXPECT_EQ(obj.map()->size(), 3u);
    // ScreenMap is placed without an instance name, so its class name stands in, both in this line
    // and as the prefix of the title's key below.
    EXPECT_TRUE(logged("Vardemont.parsingScreens() idScreen ScreenMap"));
    // Both buttons are instances of one library clip, yet each has its own record with its own
    // copy of the label's style.
    for (const char* key : {"level1", "level2"}) {
        auto vo = GV::getParamByElementName(key);
        ASSERT_TRUE(vo) << key;
        EXPECT_EQ(vo->idTexture(), std::optional<std::string>("AssetLevelButton")) << key;
        ASSERT_TRUE(vo->text()) << key;
        EXPECT_EQ(vo->text()->size(), 18);
        EXPECT_EQ(vo->text()->color(), 0x6C4100u);
        EXPECT_FLOAT_EQ(vo->text()->xy().y, 6);
    }
    EXPECT_EQ(GV::getParamByElementName("level1")->y(), 280.5);
    auto title = GV::getParamByElementName("ScreenMap_tf_title");
    ASSERT_TRUE(title && title->text());
    EXPECT_EQ(title->text()->align(), "center");
    // The colour is written as the text "#FEC132" in the JSON and arrives as the number 0xFEC132.
    EXPECT_EQ(title->text()->color(), 0xFEC132u);
    EXPECT_DOUBLE_EQ(title->text()->width(), 300);
    EXPECT_TRUE(std::isnan(title->text()->alpha()));  // the table form has no alpha: read back unset
    // Gives the facade the fixture's library back while `app` still exists; the bound one was
    // built on `app`, which is destroyed at the end of this test.
    HalcyardGameFrameworkAddons::bindHost(host, library);
}

}  // namespace
