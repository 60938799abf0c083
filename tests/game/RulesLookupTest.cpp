// The rules lookups answer the shipped values, and 0 or none on every miss.
#include <cmath>
#include <optional>

#include "GameTestEnv.h"
#include "vo/RuleText.h"

namespace {

using Text = std::optional<std::string>;

// Hands each test the parsed shipped rules through a pointer it does not own. Tests that need
// other file contents build their own GameSettings instead.
class RulesLookup : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        rules = &parseShippedRules();
    }
    GameSettings* rules = nullptr;
};

TEST_F(RulesLookup, NumberLookupsAnswerShippedValuesAndZeroOnMiss) {
    // The lookups run while the table is being built, and the loop afterwards only compares. The
    // text in what names the failing row, since the numbers alone would not tell which lookup went
    // wrong.
    struct Case {
        const char* what;
        double got, want;
    };
    // A 0 does not say why it is 0. Human's fire:random really is at level 0, "freez" is no spell
    // of that side, and the id "Human" is text that reads as no number; all three answer 0. The
    // level count is cast because a braced list does not allow an integer variable to become a
    // double implicitly.
    const Case cases[] = {
        {"params life", rules->getPropertyGameValueByID("life"), 1000},
        {"params attack", rules->getPropertyGameValueByID("attack"), 100},
        {"params defence", rules->getPropertyGameValueByID("defence"), 50},
        {"params score", rules->getPropertyGameValueByID("score"), 500},
        {"params koef", rules->getPropertyGameValueByID("koef"), 50},
        {"params miss", rules->getPropertyGameValueByID("speed"), 0},
        {"Human attack", rules->getPropertyPlayerByID("Human", "attack"), 0.5},
        {"Human life", rules->getPropertyPlayerByID("Human", "life"), 0.5},
        {"Human coins", rules->getPropertyPlayerByID("Human", "coins"), 500},
        {"Ork attack", rules->getPropertyPlayerByID("Ork", "attack"), 0.45},
        {"Ork frame", rules->getPropertyPlayerByID("Ork", "frame"), 1},
        {"player miss side", rules->getPropertyPlayerByID("Dwarf", "attack"), 0},
        {"player miss field", rules->getPropertyPlayerByID("Human", "speed"), 0},
        {"player id read as number", rules->getPropertyPlayerByID("Human", "id"), 0},
        {"medal attack 1 value", rules->getPropertyMedal("attack", 1, "value"), 7.5},
        {"medal block 3 value", rules->getPropertyMedal("block", 3, "value"), 6.25},
        {"medal attack 4 cost", rules->getPropertyMedal("attack", 4, "cost"), 850},
        {"medal vampire 0 value", rules->getPropertyMedal("vampire", 0, "value"), 10},
        {"medal attack 2 score", rules->getPropertyMedal("attack", 2, "score"), 4},
        {"medal level 5 missing", rules->getPropertyMedal("attack", 5, "cost"), 0},
        {"medal missing", rules->getPropertyMedal("luck", 1, "cost"), 0},
        {"level medal", rules->getLevelMedalEnemy(2, "attack"), 1},
        {"level medal missing level", rules->getLevelMedalEnemy(99, "attack"), 0},
        {"level medal missing medal", rules->getLevelMedalEnemy(2, "luck"), 0},
        {"side spell level", rules->getSpellPlayerLevel("Human", "fire", "random"), 0},
        {"side spell level missing spell", rules->getSpellPlayerLevel("Human", "fire", "freez"), 0},
        {"side medal level missing side", rules->getMedalPlayerLevel("Dwarf", "attack"), 0},
        {"side medal level missing medal", rules->getMedalPlayerLevel("Human", "luck"), 0},
        {"level count", static_cast<double>(rules->getLevelTotal()), 22},
        {"level elements", rules->getTotalLevels(), 22},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(RulesLookup, TextLookupsAnswerShippedValuesAndNoneOnMiss) {
    // The optional keeps a miss apart from an entry that is present but empty: the property of
    // "evil" is "", while an unlisted block gives none.
    struct Case {
        const char* what;
        Text got, want;
    };
    // Two ways of counting meet here. Slots of a level start at 1, so slot 0 is a miss, while
    // slots of a side start at 0, so index 2 is Human's third spell. Numbers come back in their
    // short text form, such as "21" or "1.5", and the value of a boom is its uncut mask.
    const Case cases[] = {
        {"level 1 slot 3 level", rules->getSpellPropertyLevelEnemy(1, 3, "level"), "earth:1"},
        {"level 1 slot 3 id", rules->getSpellPropertyLevelEnemy(1, 3, "id"), "earth:replace"},
        {"level 2 slot 1 id", rules->getSpellPropertyLevelEnemy(2, 1, "id"), "fire:boom"},
        {"slot 4 missing", rules->getSpellPropertyLevelEnemy(1, 4, "id"), std::nullopt},
        {"slot 0 missing", rules->getSpellPropertyLevelEnemy(1, 0, "id"), std::nullopt},
        {"level missing", rules->getSpellPropertyLevelEnemy(23, 1, "id"), std::nullopt},
        {"fire random manna 3", rules->getSpellMagicLevelParam("fire", "random", 3, "manna"), "21"},
        {"fire random value 3", rules->getSpellMagicLevelParam("fire", "random", 3, "value"), "5"},
        {"fire random cost 1", rules->getSpellMagicLevelParam("fire", "random", 1, "cost"), "550"},
        {"fire replace value 0", rules->getSpellMagicLevelParam("fire", "replace", 0, "value"), "2"},
        {"fire boom value is the mask", rules->getSpellMagicLevelParam("fire", "boom", 0, "value"),
         "{0,0},{-1,0},{1,0}"},
        {"missing magic", rules->getSpellMagicLevelParam("air", "random", 0, "cost"), std::nullopt},
        {"missing spell", rules->getSpellMagicLevelParam("fire", "freez", 0, "cost"), std::nullopt},
        {"missing level", rules->getSpellMagicLevelParam("fire", "random", 4, "cost"), std::nullopt},
        {"block value", rules->getBlockProperty("block_defense", "value"), "1.5"},
        {"block uni value", rules->getBlockProperty("block_uni", "value"), "2"},
        {"frozen block is not listed", rules->getBlockProperty("block_freez", "value"), std::nullopt},
        {"evil score", rules->getBlockProperty("evil", "score"), "0"},
        {"evil property", rules->getBlockProperty("evil", "property"), ""},
        {"Human slot 3", rules->getSpellPlayerActive("Human", 2), "earth:replace"},
        {"Human slot 1", rules->getSpellPlayerActive("Human", 0), "fire:random"},
        {"Human slot beyond", rules->getSpellPlayerActive("Human", 3), std::nullopt},
        {"Human slot negative", rules->getSpellPlayerActive("Human", -1), std::nullopt},
        {"missing side", rules->getSpellPlayerActive("Dwarf", 0), std::nullopt},
        {"medal property", rules->getMedalProperty("block"), "defence"},
        {"medal property miss", rules->getMedalProperty("luck"), std::nullopt},
        {"medal block never filled", rules->getMedalBlock("attack"), std::nullopt},
        {"magic property", rules->getMagicProperty("fire", "property"), "manna_fire"},
        {"spell property", rules->getSpellMagicProperty("water", "boom", "block"), "block_defense"},
        {"spell property miss", rules->getSpellMagicProperty("water", "freez", "block"), std::nullopt},
    };
    // Comparing optionals fails if only one side is none, so an empty text cannot pass for a miss.
    for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(RulesLookup, LevelFieldsKeepTheirTypes) {
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "type").text(), "Ork");
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "background").text(), "4");
    // Exact equality, checked once against the division and once against its written digits, so
    // the quotient must not have been rounded on the way.
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "ai").number(), 1.0 / 22);
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "ai").number(), 0.045454545454545456);
    // Expected koefWeak for levels 1 to 4; the loop counts levels from 1 and so reads weak[level -
    // 1].
    const double weak[] = {0.6, 0.7, 0.8, 0.9};
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(*rules->getPropertyLevelEnemy(level, "koefWeak").number(), weak[level - 1]);
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "koefEvil").number(), 0);
    EXPECT_EQ(*rules->getPropertyLevelEnemy(1, "koefAttack").number(), 1);
    // A level that no record has answers none; a numeric reader takes it as 0.
    EXPECT_TRUE(rules->getPropertyLevelEnemy(30, "type").isNull());
    // RuleText::number() turns the null value of a missing level into 0, so a caller that
    // calculates with it needs no check of its own.
    EXPECT_EQ(RuleText::number(rules->getPropertyLevelEnemy(30, "ai")), 0);
    EXPECT_TRUE(rules->getPropertyLevelEnemy(1, "speed").isNull());
}

TEST_F(RulesLookup, BoomMasksBecomeCellsInTextOrder) {
    auto cells = rules->getMaskSpellBoom("fire", 2);
    ASSERT_TRUE(cells);
    // Each pair is column first, then row, as in the mask text: {-2,0} is two columns to the left
    // in the same row. The nine cells form a cross, the centre plus two cells in each of four
    // directions.
    const int want[9][2] = {{0, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}};
    // The loop below reads nine cells, so a shorter mask has to stop the test here.
    ASSERT_EQ(cells->size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ((*cells)[i].col, want[i][0]) << i;
        EXPECT_EQ((*cells)[i].row, want[i][1]) << i;
    }
    // The mask "{0,0},{-1,0},{1,0}" is cut into five pieces, but the two empty ones at the ends do
    // not become cells.
    EXPECT_EQ(rules->getMaskSpellBoom("fire", 0)->size(), 3u);
    // An unknown magic answers none, while an unknown level of a known spell answers a list
    // without cells. Callers have to check for a result before reading it, and then still expect
    // it to be empty.
    EXPECT_FALSE(rules->getMaskSpellBoom("air", 0));
    // A level the spell does not have reads as an empty mask, like every other miss.
    ASSERT_TRUE(rules->getMaskSpellBoom("fire", 7));
    EXPECT_TRUE(rules->getMaskSpellBoom("fire", 7)->empty());
}

TEST_F(RulesLookup, SpellRecordIsSharedByEveryCaller) {
    auto a = rules->getSpellVO("fire", "random");
    auto b = rules->getSpellVO("fire", "random");
    ASSERT_TRUE(a);
    // Compares the pointers, not the contents: both calls have to return the same object.
    EXPECT_EQ(a, b);
    // A write through one pointer shows through the other and in later lookups. Code that stores
    // battle values in these fields changes them for all holders of the record.
    a->spellLevelEnemy = 2;
    a->valueManaEnemy = 17;
    EXPECT_EQ(b->spellLevelEnemy, 2);
    EXPECT_EQ(rules->getSpellVO("fire", "random")->valueManaEnemy, 17);
    EXPECT_EQ(a->block, "block_attack");
    EXPECT_FALSE(rules->getSpellVO("fire", "freez"));
    EXPECT_FALSE(rules->getSpellVO("air", "random"));
}

TEST_F(RulesLookup, ColorsAndPuzzleGoIntoTheSharedState) {
    // The parse writes colors and puzzle into the static members of GV, not into the GameSettings
    // object. SetUp() has already parsed, which is why this test never touches rules.
    ASSERT_EQ(GV::dicColors.size(), 13u);
    EXPECT_EQ(GV::dicColors.at("colorMagicFire")->color, 0xFF7B02u);
    // The color ids are looked up letter by letter, so "blockEath" and "colorAtack" have to be
    // spelled in the code just as they are in the rules file.
    EXPECT_EQ(GV::dicColors.at("blockEath")->color, 0x43A409u);
    EXPECT_EQ(GV::dicColors.at("colorAtack")->color, 0x627281u);
    EXPECT_EQ(GV::autoPuzzle, 1);
    // Six rows of six cells, stored row by row, so a cell sits at row * 6 + col: index 35 is row
    // 5, col 5, and index 14 is row 2, col 2.
    ASSERT_EQ(GV::arrPuzzle.size(), 36u);
    EXPECT_EQ(GV::arrPuzzle[0]->type, "AssetPuzzleBoxYellow");
    EXPECT_EQ(GV::arrPuzzle[35]->type, "AssetPuzzleBoxBlue");
    EXPECT_EQ(GV::arrPuzzle[35]->row, 5);
    EXPECT_EQ(GV::arrPuzzle[35]->col, 5);
    EXPECT_EQ(GV::arrPuzzle[14]->type, "AssetPuzzleBoxAttack");  // row 2, col 2
}

}  // namespace
