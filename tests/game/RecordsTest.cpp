// Value records: mask cutting, number-to-text forms and the records' own lookups.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "vo/LevelEnemyVO.h"
#include "vo/MagicVO.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"
#include "vo/UpgradeVO.h"

namespace {

using Pieces = std::vector<std::string>;

// Each brace group ends a piece, so a mask of n comma-separated cells gives n + 2 pieces, the
// first and last of them empty. Three cells give five pieces, and the empty text gives a single
// empty piece. Code that counts or reads cells has to pass over the empty pieces.
TEST(MaskCutting, KeepsEmptyPiecesAtTheEnds) {
    const struct {
        const char* text;
        Pieces want;
    } cases[] = {
        {"{0,0},{-1,0},{1,0}", {"", "0,0", "-1,0", "1,0", ""}},
        {"{0,0}", {"", "0,0", ""}},
        {"", {""}},
        {"{-2,1},{2,-1}", {"", "-2,1", "2,-1", ""}},
        {"{0,0}{1,0}", {"", "0,0", "", "1,0", ""}},  // no comma: cut at each brace
    };
    // Digits run to the full precision of the double, so 0.15 * 3 shows its rounding error instead
    // of 0.45. Negative zero loses its sign, and 1e15 is written out without an exponent.
    for (auto& c : cases) EXPECT_EQ(MagicVO::cutMask(c.text), c.want) << c.text;
}

TEST(NumberText, WholeRealsHaveNoPointAndFractionsKeepIt) {
    const struct {
        double value;
        const char* want;
    } cases[] = {{12, "12"},      {0, "0"},       {-0.0, "0"},     {7.5, "7.5"},  {550, "550"}, {-3, "-3"},
                 {0.1, "0.1"},    {3.75, "3.75"}, {1.0 / 22, "0.045454545454545456"}, {1e15, "1000000000000000"},
                 {0.15 * 3, "0.44999999999999996"}};
    for (auto& c : cases) EXPECT_EQ(RuleText::real(c.value), c.want) << c.value;
    EXPECT_EQ(RuleText::real(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(RuleText::integer(42), "42");
    EXPECT_EQ(RuleText::of(runtime::Value(3)), "3");
    EXPECT_EQ(RuleText::of(runtime::Value(2.0)), "2");
    EXPECT_EQ(RuleText::of(runtime::Value("x")), "x");
    // A null value answers none, which keeps it apart from a value that holds empty text.
    EXPECT_EQ(RuleText::of(runtime::Value()), std::nullopt);
}

TEST(NumberText, ReadingIsLenient) {
    const struct {
        const char* text;
        double want;
    } cases[] = {{"0.50", 0.5}, {"3.0", 3}, {" 12 ", 12}, {"", 0}, {"{0,0}", 0}, {"7abc", 0}, {"-2", -2}, {"1e400", 0}};
    // Spaces around a number are dropped, but the rest must be a number as a whole: "7abc" gives
    // 0, not 7. "1e400" is too large for a double and gives 0 instead of infinity.
    for (auto& c : cases) EXPECT_EQ(RuleText::toReal(c.text), c.want) << c.text;
    EXPECT_EQ(RuleText::toInteger("7.9"), 7);
    // The fraction is cut toward zero; rounding down would give -8 here.
    EXPECT_EQ(RuleText::toInteger("-7.9"), -7);
    // A number beyond the range of int stops at the largest int and does not wrap round.
    EXPECT_EQ(RuleText::toInteger("1e12"), std::numeric_limits<int>::max());
}

// Sets the level a holder has reached. The list of LevelMagicVO records stays empty, so a test
// that asks for cost or mask adds those itself.
std::shared_ptr<SpellVO> spell(const std::string& id, int level) {
    auto s = std::make_shared<SpellVO>();
    s->id = id;
    s->level = level;
    return s;
}

TEST(Records, PlayerLookupsAnswerZeroForMissingMagicSpellOrMedal) {
    PlayerVO p;
    auto fire = std::make_shared<MagicVO>();
    fire->id = "fire";
    fire->addSpell(spell("random", 2));
    p.addMagic(fire);
    auto medal = std::make_shared<MedalVO>();
    medal->id = "attack";
    medal->level = 3;
    p.addMedal(medal);
    EXPECT_EQ(p.getSpellLevel("fire", "random"), 2);
    EXPECT_EQ(p.getSpellLevel("fire", "boom"), 0);
    EXPECT_EQ(p.getSpellLevel("water", "random"), 0);
    EXPECT_EQ(p.getMedalLevel("attack"), 3);
    EXPECT_EQ(p.getMedalLevel("vampire"), 0);
    EXPECT_EQ(p.getActiveSpell("water", "random"), 0);
    // The stored spell object itself, not a copy.
    EXPECT_EQ(p.getMagic("fire")->getSpell("random"), fire->getSpell("random"));
}

TEST(Records, MagicLevelLookupsMissAsNone) {
    MagicVO m;
    m.id = "0";
    m.name = "fire";
    // The spell's own level is 0 while its one level record has id 1. The lookups below must
    // therefore search by the id passed in, not by the level the spell has reached.
    auto boom = spell("boom", 0);
    auto level = std::make_shared<LevelMagicVO>();
    level->id = 1;
    level->value = "{0,0}";
    level->cost = 550;
    level->manna = 7.5;
    boom->addLevel(level);
    m.addSpell(boom);
    EXPECT_EQ(m.getSpellParamByLevelID("boom", 1, "cost"), "550");
    EXPECT_EQ(m.getSpellParamByLevelID("boom", 1, "manna"), "7.5");
    EXPECT_EQ(m.getSpellParamByLevelID("boom", 2, "cost"), std::nullopt);
    EXPECT_EQ(m.getSpellParamByLevelID("random", 1, "cost"), std::nullopt);
    EXPECT_EQ(m.getSpellParamByLevelID("boom", 1, "speed"), std::nullopt);
    EXPECT_EQ(m.getMask("boom", 1), (Pieces{"", "0,0", ""}));
    EXPECT_EQ(m.getMask("boom", 3), std::nullopt);
    EXPECT_EQ(m.getSpellProp("boom", "id"), "boom");
    EXPECT_EQ(m.getSpellProp("boom", "level"), "0");
    EXPECT_EQ(m.getSpellProp("random", "id"), std::nullopt);
    // This 0 looks the same as the level 0 of a spell that exists. Only getSpellProp tells them
    // apart: "0" for boom, none for random.
    EXPECT_EQ(m.getSpellLevel("random"), 0);
}

// Both magics carry the id "fire", so a store keyed by id would lose one. Slots follow the order
// of adding, and slots 0 and 3 lie just outside the range.
TEST(Records, LevelMagicSlotsCountFromOne) {
    LevelEnemyVO l;
    auto a = std::make_shared<MagicVO>();
    a->id = "fire";
    auto b = std::make_shared<MagicVO>();
    b->id = "fire";
    b->addSpell(spell("boom", 2));
    l.addMagic(a);
    l.addMagic(b);
    EXPECT_EQ(l.getMagic(0), nullptr);
    EXPECT_EQ(l.getMagic(1), a);
    EXPECT_EQ(l.getMagic(2), b);
    EXPECT_EQ(l.getMagic(3), nullptr);
    EXPECT_EQ(l.getMedalLevel("attack"), 0);
    // A known field that was never set is the number 0, while an unknown field name gives a null
    // value.
    EXPECT_EQ(*l.field("koefWeak").number(), 0);
    EXPECT_TRUE(l.field("speed").isNull());
}

TEST(Records, UnfilledRecordsAnswerTheirEntries) {
    UpgradeVO u;
    auto p = std::make_shared<PlayerParamVO>();
    p->name = "life";
    p->value = "10";
    p->bonus = 2;
    u.addParam(p);
    // The value is text and the bonus a number, so the same missing name answers none for one and
    // 0 for the other.
    EXPECT_EQ(u.getValueByName("life"), "10");
    EXPECT_EQ(u.getBonusByName("life"), 2);
    EXPECT_EQ(u.getValueByName("mana"), std::nullopt);
    EXPECT_EQ(u.getBonusByName("mana"), 0);
}

}  // namespace
