// The layout table as loaded into GV: record kinds, the lookups the screens and the battle rely
// on, the keys that must not exist, and the loader's null rules.
#include <gtest/gtest.h>

#include <cmath>

#include "GameEnv.h"

#include "LayoutTable.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

namespace {

// Loads the layout table into GV and checks the records that the element factory and the screens
// look up by key. LayoutTable turns the layout into a map of records, GV::deserialization turns
// those into ElementVO objects in GV::dicScreens, and getParamByElementName reads them back. A
// record is either a picture with a texture prefix and a place, or a text whose style carries its
// own box and place. The second fixture feeds small hand-made tables through the same path to pin
// down how nulls and broken input are treated.
class LayoutTableTest : public testing_support::GameTest {
protected:
    // The base set-up runs first; the table is then loaded anew for each test, so none depends on
    // what another left in GV.
    void SetUp() override {
        GameTest::SetUp();
        GV::deserialization(LayoutTable::screenParams());
    }
};

TEST_F(LayoutTableTest, HoldsEveryPictureAndTextRecord) {
    int pictures = 0, texts = 0;
    for (const auto& [key, vo] : GV::dicScreens) {
        ASSERT_TRUE(vo);
        EXPECT_EQ(vo->nameClip(), key);
        // The presence of a style is what tells the two kinds apart; a text has no texture prefix.
        if (vo->text()) {
            ++texts;
            EXPECT_EQ(vo->id(), key);
            EXPECT_FALSE(vo->idTexture().has_value()) << key;
            // The record's own place stays 0 for texts. Their real position is in the style's
            // xy(), so code that places a text must read it from there.
            EXPECT_EQ(vo->x(), 0) << key;
            EXPECT_EQ(vo->y(), 0) << key;
            EXPECT_FALSE(vo->text()->bold()) << key;
            EXPECT_FALSE(vo->text()->name().has_value()) << key;
            // NaN marks a number that was not given. It is unequal even to itself, so it has to be
            // tested with isnan and not by comparison.
            EXPECT_TRUE(std::isnan(vo->text()->leading())) << key;
            EXPECT_TRUE(std::isnan(vo->text()->alpha())) << key;
        } else {
            ++pictures;
            // This has to stop the test, since the next check dereferences the optional.
            ASSERT_TRUE(vo->idTexture().has_value()) << key;
            EXPECT_EQ(vo->id(), *vo->idTexture()) << key;
        }
        EXPECT_FALSE(vo->childName().has_value());
        EXPECT_FALSE(vo->sectorName().has_value());
    }
    // Exact totals, 391 records together, so adding or removing a layout record means updating
    // these numbers.
    EXPECT_EQ(pictures, 327);
    EXPECT_EQ(texts, 64);
}

TEST_F(LayoutTableTest, KeysWithoutARecordAnswerNull) {
    // The element factory falls back to its defaults on a null answer, so a record added under one
    // of these keys would change how that element looks. Matching is exact: "gamebuttonhelp" fails
    // on letter case and the last key on its trailing space.
    for (const char* key : {"AssetFieldPuzzle", "ScreenShop_tf_value1", "ScreenShop_tf_value4", "ScreenShop_tf_value7",
                            "ScreenCredits_tf_credits7", "AssetLimiter", "AssetPuzzleBoxFreez", "AssetMedalFire",
                            "gamebuttonhelp", "", "AssetPuzzleBoxAttackDead "})
        EXPECT_EQ(GV::getParamByElementName(key), nullptr) << key;
}

struct Placed {
    const char* key;
    const char* texture;
    double x, y;
};

// Several keys may share one texture, as the two black panels do, and keys may differ in one
// letter's case: gameButtonHelp stands at (958, 6) but GameButtonHelp at (263.95, 482.3). Merging
// or normalising keys would lose one of them.
TEST_F(LayoutTableTest, PositionsReadDirectlyAndTwinsAreAsDesigned) {
    const Placed cases[] = {
        {"FieldPuzzle", "AssetFieldPuzzle", 282, 313},
        {"BlackPanelLeft", "AssetBlackPanel", 0.4, 625.5},
        {"BlackPanelRight", "AssetBlackPanel", 738.6, 625.5},
        {"help_arrow_left", "AssetArrow", 120, 146},
        {"help_arrow_right", "AssetArrow", 618, 147},
        {"gameButtonHelp", "AssetButtonInfo", 958, 6},
        {"GameButtonHelp", "AssetButtonInfo", 263.95, 482.3},
        {"GameInterfaceRight", "AssetGameInterfaceLeft", 1025.5, 148},
        {"SlotDragonRight", "AssetDragon", 1023, 142},
        {"AssetBackBg", "AssetBackBg", -0.45, 0},
        {"victory_btn_map", "BtnMenu", 96, 280},
        {"AssetDeath", "AssetDeathUnits", std::nan(""), std::nan("")},
        {"UnitOrkTank1_death1", "UnitOrkTank1_death1", -118, 9},
        {"UnitEvilArcher1_death1", "UnitEvilArcher1_death1", -190.8, 100},
        {"UnitEvilArcher1_walk1", "UnitEvilArcher1_walk1", -186, 95.85},
        {"UnitHumanAxe1_attack1", "UnitHumanAxe1_attack1", -269, 16},
    };
    for (const auto& c : cases) {
        auto vo = GV::getParamByElementName(c.key);
        ASSERT_TRUE(vo) << c.key;
        EXPECT_EQ(vo->idTexture().value_or(""), c.texture) << c.key;
        // A NaN place in the case list means that only the texture is checked for that key.
        if (!std::isnan(c.x)) {
            // Places are kept with their fractions, such as 625.5; rounding is left to the element
            // factory.
            EXPECT_DOUBLE_EQ(vo->x(), c.x) << c.key;
            EXPECT_DOUBLE_EQ(vo->y(), c.y) << c.key;
        }
    }
}

TEST_F(LayoutTableTest, TextStylesCarryBoxSizeColourAndAlignment) {
    struct Style {
        const char* key;
        int size;
        const char* align;
        std::uint32_t color;
        double w, h, x, y;
    };
    const Style cases[] = {
        {"ScreenShop_tf_reset", 29, "center", 0xDAA64E, 126.05, 43.55, 861.2, 693.8},
        {"ScreenSlot_tf_level_value2", 25, "left", 0xBD8628, 152.4, 38.1, 599.45, 293.7},
        {"ScreenGame_tfLiveRight", 12, "right", 0xFFFFFF, 175.95, 20.35, 818.7, 341.85},
        {"SceenMedalsUpgrades_tf_money5", 25, "center", 0xBD8628, 99, 38.1, 394.1, 611.1},
        {"PopupVictory_tf_score", 45, "left", 0xA4A4C6, 123, 65.35, 362.1, 440.05},
        {"ScreenCredits_tf_credits9", 20, "center", 0xFFFFFF, 363.4, 39.85, 329.55, 454.2},
    };
    for (const auto& c : cases) {
        auto vo = GV::getParamByElementName(c.key);
        // Both parts are needed: a picture record exists but has no style to dereference.
        ASSERT_TRUE(vo && vo->text()) << c.key;
        const auto& s = *vo->text();
        EXPECT_EQ(s.size(), c.size) << c.key;
        EXPECT_EQ(s.align(), c.align) << c.key;
        EXPECT_EQ(s.color(), c.color) << c.key;
        // Sizes are held to 1e-9 and places to 1e-4. The wider allowance leaves room for single
        // precision, where a value near 861 can be off by about 0.00003.
        EXPECT_NEAR(s.width(), c.w, 1e-9) << c.key;
        EXPECT_NEAR(s.height(), c.h, 1e-9) << c.key;
        EXPECT_NEAR(s.xy().x, c.x, 1e-4) << c.key;
        EXPECT_NEAR(s.xy().y, c.y, 1e-4) << c.key;
    }
}

TEST_F(LayoutTableTest, LoadingTwiceKeepsOneEqualRecordPerKey) {
    std::map<std::string, ElementVO> first;
    // Records are copied by value, so the comparison below does not depend on whether a reload
    // replaces the objects or rewrites them.
    for (const auto& [k, vo] : GV::dicScreens) first.emplace(k, *vo);
    GV::deserialization(LayoutTable::screenParams());
    // Equal sizes together with first.at(), which throws on an unknown key, show that the reload
    // neither added nor dropped a key.
    ASSERT_EQ(GV::dicScreens.size(), first.size());
    for (const auto& [k, vo] : GV::dicScreens) {
        const ElementVO& a = first.at(k);
        EXPECT_EQ(vo->idTexture(), a.idTexture());
        EXPECT_EQ(vo->x(), a.x());
        EXPECT_EQ(vo->y(), a.y());
        // The style pointers are compared only as present or absent, because a reload may create
        // new objects; their contents are compared next.
        EXPECT_EQ(static_cast<bool>(vo->text()), static_cast<bool>(a.text()));
        if (vo->text()) {
            EXPECT_TRUE(*vo->text() == *a.text()) << k;
        }
    }
}

// Uses the base fixture alone, so its own SetUp does not load the shipped layout and each test
// supplies the table it needs.
class LayoutLoaderTest : public testing_support::GameTest {};

TEST_F(LayoutLoaderTest, NullRulesAndStyleDetection) {
    runtime::Map table;
    runtime::Record picture;
    picture.set("nameClip", "P");
    picture.set("id", "AssetP");
    picture.set("idTexture", "AssetP");
    // An explicit null for a number must load as 0, as the check on x shows, while a null string
    // stays an empty optional.
    picture.set("x", nullptr);
    picture.set("y", 12.5);
    // An empty style record counts as no style, so this entry loads as a picture with a null
    // text().
    picture.set("text", runtime::Record{});
    picture.set("childName", nullptr);
    table["P"] = picture;
    runtime::Record oneField;
    // A single field is enough to make the style real and the entry a text.
    oneField.set("size", 18);
    // The copy keeps nameClip "P" but is stored under "T". It is found as "T" below, so the
    // table's key decides the lookup, not the name inside the record.
    runtime::Record text = picture;
    text.set("idTexture", nullptr);
    text.set("text", oneField);
    table["T"] = text;
    // An entry that is not a record must be skipped without stopping the load of the others.
    table["broken"] = runtime::Value("not a record");
    GV::deserialization(runtime::Value(table));

    auto p = GV::getParamByElementName("P");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text(), nullptr);
    EXPECT_EQ(p->x(), 0);
    EXPECT_EQ(p->y(), 12.5);
    EXPECT_FALSE(p->childName().has_value());
    auto t = GV::getParamByElementName("T");
    ASSERT_TRUE(t && t->text());
    EXPECT_EQ(t->text()->size(), 18);
    EXPECT_FALSE(t->idTexture().has_value());
    EXPECT_EQ(GV::getParamByElementName("broken"), nullptr);
}

TEST_F(LayoutLoaderTest, ABrokenTableLoadsNothing) {
    // Unfinished markup gives an empty map and not a null one, so the result can still be passed
    // on and read.
    EXPECT_TRUE(LayoutTable::parse("<layout><picture key=").map()->empty());
    auto table = LayoutTable::parse("<layout><picture texture=\"A\" x=\"1\" y=\"2\"/><picture key=\"K\" texture=\"A\" x=\"oops\"/></layout>");
    // The first picture has no key and is left out, which leaves only "K".
    ASSERT_EQ(table.map()->size(), 1u);
    // A number that cannot be read is kept as null; the loader then turns such a null into 0, as
    // the test above shows for x.
    EXPECT_TRUE(table.map()->at("K").record()->find("x")->isNull());
}

}  // namespace
