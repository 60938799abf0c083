// The element factory: each element kind from real layout keys, its place, name, frames and
// skins, the defaults for keys without a record, and its errors.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ToolkitEnv.h"
#include "dep/GameAtlasDepositary.h"
#include "gyrfal/Image.h"
#include "screens/elements/ButtonDefault.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/ElementsCreator.h"
#include "screens/elements/TextDefault.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"
#include "vo/VoTextField.h"

namespace {

// Drives the element factory against a live layer sprite and compares what it builds with two
// sources: the layout records in GV and the textures the depositary holds. A key is first looked
// up as a record, which gives the place and the texture prefix or the text style; clips, images,
// sprites and texts also accept a key without a record, while buttons raise. What is expected of
// textures is read from the depositary at run time, but places, sizes and texts are written out as
// numbers and strings, so a change to a layout record means a change here as well.
class ElementsCreatorTest : public ToolkitTest {
protected:
    // Reads GV at each call and dereferences it, so GV::elementsCreator has to be set before a
    // test body runs.
    ElementsCreator& factory() { return *GV::elementsCreator; }
    // A new fixture object is made for each test, so the layer starts empty; the checks that a
    // failed call leaves no children count from zero.
    std::shared_ptr<gyrfal::Sprite> layer = gyrfal::Sprite::create();
};

TEST_F(ElementsCreatorTest, ButtonStandsAtItsRoundedPlaceNamedAfterItsKeyWithoutADownSkin) {
    int pressed = 0;
    // A sibling goes in first, so the check on the last child shows that the button is appended on
    // top and is not merely the only child.
    layer->addChild(gyrfal::Sprite::create());
    auto button = factory().addButton("victory_btn_map", *layer, [&](gyrfal::TouchEvent&) { ++pressed; });
    ASSERT_TRUE(button);
    EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), button);
    EXPECT_EQ(button->name(), "victory_btn_map");
    EXPECT_EQ(button->x(), 96);
    EXPECT_EQ(button->y(), 280);
    // The texture group has two pictures; state 0 still shows no down skin.
    EXPECT_EQ(GV::depositary->getTextures("BtnMenu").size(), 2u);
    // With the state left at its default, the first picture of the group is the up skin; the other
    // states are covered by the next test.
    EXPECT_EQ(button->skin1(), GV::depositary->getTextures("BtnMenu")[0]);
    EXPECT_EQ(button->skin2(), nullptr);
    EXPECT_EQ(button->text(), "");  // no language table holds a button key
    // The label is looked up by the element's own key when no text is passed, and the miss leaves
    // an empty label and a log line.
    EXPECT_TRUE(logHas("error translate victory_btn_map"));
}

// State 1 pairs the first picture with the second as the down skin, while state 2 uses the first
// picture for both, so the button has a down skin that looks the same.
TEST_F(ElementsCreatorTest, ButtonSkinsByState) {
    auto frames = GV::depositary->getTextures("BtnMenu");
    auto one = factory().addButton("victory_btn_map", *layer, nullptr, "", 1);
    EXPECT_EQ(one->skin1(), frames[0]);
    EXPECT_EQ(one->skin2(), frames[1]);
    auto two = factory().addButton("victory_btn_map", *layer, nullptr, "", 2);
    EXPECT_EQ(two->skin1(), frames[0]);
    EXPECT_EQ(two->skin2(), frames[0]);
}

TEST_F(ElementsCreatorTest, AStyledButtonRecordGivesItsLabelStyle) {
    // No shipped button has a style: give the map button one for this test.
    auto record = std::make_shared<ElementVO>(*GV::getParamByElementName("victory_btn_map"));
    // The record above is a copy, so giving it a style does not touch the map button's record that
    // other lookups return.
    auto style = std::make_shared<VoTextField>();
    style->setAlign("right");
    style->setColor(0x123456);
    style->setSize(21);
    record->setText(style);
    // The factory finds records through this table, so the entry must be in place before addButton
    // is called with the new key.
    GV::dicScreens["styled_button"] = record;
    auto button = factory().addButton("styled_button", *layer, nullptr, "play", 0, true);
    auto* custom = button.get();
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->fontAlign(), "right");
    EXPECT_EQ(custom->fontColor(), 0x123456u);
    EXPECT_EQ(custom->fontSize(), 21);
    // The record still points at this same style object, so the change reaches the next addButton
    // without storing the record again.
    style->setAlign("");  // an empty alignment leaves the button's own
    auto plain = factory().addButton("styled_button", *layer);
    EXPECT_EQ(plain->fontAlign(), "");
    // The table is static state of GV, so the made-up key is taken out again at the end.
    GV::dicScreens.erase("styled_button");
}

TEST_F(ElementsCreatorTest, ButtonWithoutARecordRaisesBeforeBuildingAnything) {
    // The call is caught by hand because the whole message is compared: a fixed Russian phrase,
    // "there is no such element", followed by the key.
    try {
        factory().addButton("no_such_button", *layer);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "нет такого елемента no_such_button");
    }
    // The error has to come before anything is attached, or a half-built button would stay on the
    // layer.
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(ElementsCreatorTest, AMissingTexturePrefixIsNamedInTheError) {
    // "help_bg" has a record whose prefix no atlas here holds.
    struct Case {
        const char* what;
        // Wrapping each call in a std::function lets one loop run factory methods that return
        // different element types.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"button", [&] { factory().addButton("help_bg", *layer); }},
        {"clip", [&] { factory().addClip("help_bg", *layer); }},
        {"image", [&] { factory().addImage("help_bg", *layer); }},
        {"sprite", [&] { factory().addSprite("help_bg", *layer); }},
        {"clip without record", [&] { factory().addClip("AssetNothingLikeThis", *layer); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // This failure does not end the test, so the remaining kinds are still tried.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            // With a record, the error names the record's texture prefix and not the key:
            // "help_bg" is reported as AssetFormHelpBg. Without a record the key itself serves as
            // the prefix, so it is the name reported.
            const std::string prefix = std::string(c.what) == "clip without record" ? "AssetNothingLikeThis" : "AssetFormHelpBg";
            EXPECT_NE(std::string(e.what()).find(prefix), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(logHas("AssetNothingLikeThis"));
}

TEST_F(ElementsCreatorTest, TextFromAStyledRecordIsSizedPlacedAndTranslated) {
    // The key picks the record for box, font and place, while the last argument is the id of the
    // text to show, so one field can show any phrase.
    auto tf = factory().addText("PopupVictory_tf_header", *layer, true, "victory");
    auto* text = dynamic_cast<TextDefault*>(tf.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(tf->boxWidth(), 299);
    EXPECT_EQ(tf->boxHeight(), 65);
    EXPECT_EQ(tf->x(), 140);
    EXPECT_EQ(tf->y(), 90);
    EXPECT_EQ(tf->fontName(), "MorrisModernC Regular");
    EXPECT_EQ(tf->fontSize(), 45);
    EXPECT_EQ(tf->color(), 0x483621u);
    EXPECT_EQ(tf->hAlign(), gyrfal::HAlign::Center);
    // The third argument asks for capitals. They are applied after translation, and an id without
    // a translation is shown itself, so "victory" becomes "VICTORY".
    EXPECT_EQ(tf->text(), "VICTORY");
    EXPECT_EQ(tf->textId(), "victory");
    EXPECT_EQ(tf->textLabel(), "victory");

    // Capitals are the default, so "Reset" shows as "RESET". The record's width 126.05 and place
    // (861.2, 693.8) end as 126 and (861, 694).
    auto reset = factory().addText("ScreenShop_tf_reset", *layer);
    EXPECT_EQ(reset->text(), "RESET");
    EXPECT_EQ(reset->boxWidth(), 126);
    EXPECT_EQ(reset->x(), 861);
    EXPECT_EQ(reset->y(), 694);
    // A font passed by the caller wins over the record's font, while the alignment still comes
    // from the record. The key has no translation, so the key itself appears in capitals.
    auto left = factory().addText("ScreenGame_tfLiveLeft", *layer, true, "", "Arial");
    EXPECT_EQ(left->fontName(), "Arial");
    EXPECT_EQ(left->hAlign(), gyrfal::HAlign::Left);
    EXPECT_EQ(left->text(), "SCREENGAME_TFLIVELEFT");
}

TEST_F(ElementsCreatorTest, TextWithoutARecordIsTheDefaultField) {
    // Both fonts must give the same result: without a record the font argument has no effect and
    // the field keeps GV::FONT_MORIS.
    for (const char* font : {"", "Arial"}) {
        auto tf = factory().addText("ScreenCredits_tf_credits7", *layer, false, "", font);
        EXPECT_EQ(tf->boxWidth(), 60);
        EXPECT_EQ(tf->boxHeight(), 30);
        EXPECT_EQ(tf->fontSize(), 14);
        EXPECT_EQ(tf->color(), 0u);
        EXPECT_TRUE(tf->bold());
        EXPECT_EQ(tf->fontName(), GV::FONT_MORIS);
        EXPECT_EQ(tf->x(), 0);
        EXPECT_EQ(tf->y(), 0);
        // With capitals turned off, the untranslated key keeps its own letter case.
        EXPECT_EQ(tf->text(), "ScreenCredits_tf_credits7");
    }
    // A missing record does not stop the text argument or the capitals from working.
    auto given = factory().addText("ScreenCredits_tf_credits7", *layer, true, "Artist");
    EXPECT_EQ(given->text(), "ARTIST");
}

TEST_F(ElementsCreatorTest, ClipFramesPlaceNameAndRate) {
    int pressed = 0;
    // The handler is passed to show that an element with one is still named and placed from its
    // record.
    auto level = factory().addClip("level1", *layer, [&](gyrfal::TouchEvent&) { ++pressed; });
    EXPECT_EQ(level->numFrames(), 3);
    EXPECT_EQ(level->currentFrame(), 0);
    EXPECT_EQ(level->x(), 88);
    EXPECT_EQ(level->y(), 510);
    EXPECT_EQ(level->name(), "level1");
    // The factory does not put the clip on the juggler, so the juggler does not advance its frames
    // until a caller adds it.
    EXPECT_FALSE(gyrfal->juggler()->contains(level.get()));

    // A point wins over the record's place; rounding is half away from zero.
    const std::pair<gyrfal::Point, gyrfal::Point> rounding[] = {
        {{96.65f, 297.5f}, {97, 298}}, {{-0.45f, -2.5f}, {0, -3}}, {{10.49f, 0.5f}, {10, 1}}};
    // The negative pairs settle the rule: -2.5 must give -3, where rounding half up would give -2.
    // A result of -0 for -0.45 still passes, since it compares equal to 0.
    for (const auto& [given, expected] : rounding) {
        auto clip = factory().addClip("AssetSelectBox", *layer, nullptr, given, 60);
        EXPECT_EQ(clip->x(), expected.x);
        EXPECT_EQ(clip->y(), expected.y);
        EXPECT_EQ(clip->fps(), 60);
    }
    // A prefix without a record: its own textures at (0, 0).
    auto freeze = factory().addClip("AssetPuzzleBoxFreez", *layer, nullptr, std::nullopt, 30);
    // The key doubles as texture prefix and as name here, and a missing record is no error as long
    // as an atlas holds the prefix.
    EXPECT_EQ(freeze->numFrames(), 1);
    EXPECT_EQ(freeze->name(), "AssetPuzzleBoxFreez");
    EXPECT_EQ(freeze->x(), 0);
}

TEST_F(ElementsCreatorTest, APrefixInTwoAtlasesComesFromTheFirstAlone) {
    auto clip = factory().addClip("AssetButtonClose", *layer);
    // One frame shows that the matches of the two atlases are not joined into a longer clip; the
    // width then tells which atlas the picture came from.
    EXPECT_EQ(clip->numFrames(), 1);
    EXPECT_EQ(clip->width(), 10);
    // Prefixes are case-sensitive.
    EXPECT_EQ(factory().getTexture("assetButtonClose"), nullptr);
}

TEST_F(ElementsCreatorTest, ImagesAndSpritesAreNamedAfterTheirTexturePrefix) {
    auto img = factory().addImage("PlacePortraitSlot1", *layer);
    // An image takes its name from the record's texture prefix, unlike buttons and clips, which
    // keep the key. Code that searches children by name has to allow for this.
    EXPECT_EQ(img->name(), "AvatarsNoBorder");
    EXPECT_EQ(img->x(), 312);
    EXPECT_EQ(img->y(), 95);
    EXPECT_EQ(img->texture(), GV::depositary->getTextures("AvatarsNoBorder")[0]);
    auto back = factory().addImage("AssetBackBg", *layer);
    // The record's x is -0.45, which rounds to 0.
    EXPECT_EQ(back->x(), 0);

    auto sprite = factory().addSprite("AssetLifeLineLeft1", *layer);
    EXPECT_EQ(sprite->name(), "AssetLifeLineLeft");
    EXPECT_EQ(sprite->x(), 112);
    EXPECT_EQ(sprite->y(), 426);
    // The sprite holds its picture as a single child at x 0, and the place from the record is set
    // on the sprite itself.
    ASSERT_EQ(sprite->numChildren(), 1);
    EXPECT_EQ(sprite->getChildAt(0)->x(), 0);
    // A given point replaces the record's place and is rounded too: (5.5, 6.4) becomes (6, 6).
    auto moved = factory().addSprite("AssetLifeLineLeft1", *layer, nullptr, gyrfal::Point{5.5f, 6.4f});
    EXPECT_EQ(moved->x(), 6);
    EXPECT_EQ(moved->y(), 6);

    // Without a record: unnamed, at the origin, the point and the handler ignored.
    bool pressed = false;
    auto medal = factory().addSprite("AssetMedalFire", *layer, [&](gyrfal::TouchEvent&) { pressed = true; },
                                     gyrfal::Point{50, 50});
    EXPECT_EQ(medal->name(), "");
    EXPECT_EQ(medal->x(), 0);
    // No handler is stored on this path, so a sprite that must react to touches needs a layout
    // record.
    EXPECT_FALSE(medal->func());
    auto loose = factory().addImage("AssetMedalFire", *layer);
    EXPECT_EQ(loose->name(), "");
    EXPECT_EQ(loose->x(), 0);
}

TEST_F(ElementsCreatorTest, SingleTexturesByPrefix) {
    EXPECT_EQ(factory().getTexture("AssetPuzzleBoxFreez"), GV::depositary->getTextures("AssetPuzzleBoxFreez")[0]);
    EXPECT_EQ(factory().getTexture("AssetPuzzleBoxYellow"), GV::depositary->getTextures("AssetPuzzleBoxYellow")[0]);
    // An unknown prefix answers null here, where the add methods raise, so callers of getTexture
    // have to test the result.
    EXPECT_EQ(factory().getTexture("AssetNoSuchThing"), nullptr);
}

}  // namespace
