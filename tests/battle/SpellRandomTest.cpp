// The random spells on fixed boards: the fire and water rains (isolated blocks first, every
// target flashing, the drawn ones dying with their medals), the earth drain (distinct cells of
// the whole board), the payment, the caster's level and the intros at the armies.
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "SpellFixture.h"

#include "game/BlockKinds.h"
#include "game/PuzzleProxy.h"
#include "game/fabrics/Claster.h"
#include "game/magic/SpellFreez.h"
#include "game/magic/SpellRandom.h"
#include "game/magic/SpellReplace.h"
#include "runtime/Embedded.h"

namespace {

using namespace spell_test;

// Attack blocks: isolated at (0,0), (2,3), (5,5); grouped: (0,4)+(1,4) and (4,0)+(4,1).
const std::vector<std::string> kAttackBoard = {"AWFDAE", "DEWFAW", "WFDAED", "EDFWDF", "AAWEFW", "FWEDWA"};
// Defence blocks: isolated at (0,0); one pair (3,2)+(3,3).
const std::vector<std::string> kDefenceBoard = {"DWFAEW", "AEWFAF", "WFAEWA", "EADDFE", "FWEAEW", "AEWFAF"};
// Attack blocks: one pair (3,2)+(3,3), nothing isolated.
const std::vector<std::string> kPairBoard = {"DWFDEW", "EDWFDF", "WFDEWD", "EDAAFE", "FWEDEW", "DEWFDF"};
// Six water blocks among defence, earth and evil ones, none making a line as fire.
std::vector<std::string> kWaterOnDefence() { return {"WDEVDE", "DEVWEV", "EVDEVW", "VWEVDE", "DEVDWV", "EVWEVD"}; }
// No attack block at all.
const std::vector<std::string> kNoAttackBoard = {"DWFDEW", "EDWFDF", "WFDEWD", "EDFWFE", "FWEDEW", "DEWFDF"};

std::set<std::pair<int, int>> placesOf(const std::vector<Spells::Cell>& cells) {
    std::set<std::pair<int, int>> out;
    for (const auto& c : cells) out.insert({c->row, c->col});
    return out;
}

class SpellRandomTest : public SpellFixture {
public:
    void SetUp() override { ASSERT_TRUE(startSpellRun()); }

    // Casts, plays until every group has died, and checks the cells are empty at that moment.
    std::shared_ptr<SpellRandom> rain(const std::string& magic, int level, const std::vector<std::string>& rows,
                                      int player = 1) {
        fillBoard(rows);
        auto spell = castAs<SpellRandom>(magic, "random", level, player);
        EXPECT_TRUE(runUntil([&] {
            if (spell->groups().empty()) return spell->ended();
            for (const auto& g : spell->groups())
                if (!g.done) return false;
            return true;
        }));
        for (const auto& g : spell->groups())
            for (const auto& c : g.drawn) EXPECT_TRUE(c->empty()) << c->row << "," << c->col;
        return spell;
    }
};

TEST_F(SpellRandomTest, FireRainTakesTheIsolatedAttackBlocksFirstThenDrawsTheRestFromTheGroups) {
    // Level 3: five blocks. Every attack block flashes; the 3 isolated and 2 grouped die.
    auto spell = rain("fire", 3, kAttackBoard);
    ASSERT_EQ(spell->numBlocks(), 5);
    ASSERT_EQ(spell->groups().size(), 2u);
    const auto& isolated = spell->groups()[0];
    const auto& grouped = spell->groups()[1];
    EXPECT_EQ(placesOf(isolated.shown), (std::set<std::pair<int, int>>{{0, 0}, {2, 3}, {5, 5}}));
    EXPECT_EQ(placesOf(isolated.drawn), placesOf(isolated.shown));
    EXPECT_EQ(placesOf(grouped.shown), (std::set<std::pair<int, int>>{{0, 4}, {1, 4}, {4, 0}, {4, 1}}));
    EXPECT_EQ(grouped.drawn.size(), 2u);
    EXPECT_EQ(medalIds(), std::vector<std::string>(5, "block_attack"));
    EXPECT_EQ(count(boardRows(), 'A'), 2);
    // Every highlight faded in over 0.5 s and out over the next 0.5 s; the board takes over.
    runFor(0.6);
    EXPECT_EQ(spell->lights(), 0u);
}

TEST_F(SpellRandomTest, TargetsAndDeathsAsTheCountAndTheBoardAllow) {
    struct Case {
        const char* name;
        const char* magic;
        int level;
        const std::vector<std::string>* rows;
        std::size_t flashing;  // highlights over all groups
        std::size_t dying;
        const char* medal;
    };
    const Case cases[] = {
        // One isolated defence block and a pair; five owed: all three die.
        {"water rain, fewer than owed", "water", 3, &kDefenceBoard, 3, 3, "block_defense"},
        // No isolated attack block and one pair, three owed: both die.
        {"fire rain, only a pair", "fire", 2, &kPairBoard, 2, 2, "block_attack"},
        // One owed: only the isolated blocks flash, one of them dies.
        {"fire rain, one of the isolated", "fire", 0, &kAttackBoard, 3, 1, "block_attack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->medals.clear();
        auto spell = rain(c.magic, c.level, *c.rows);
        std::size_t flashing = 0, dying = 0;
        for (const auto& g : spell->groups()) {
            flashing += g.shown.size();
            dying += g.drawn.size();
            for (const auto& d : g.drawn) EXPECT_TRUE(std::count(g.shown.begin(), g.shown.end(), d));
        }
        EXPECT_EQ(flashing, c.flashing);
        EXPECT_EQ(dying, c.dying);
        EXPECT_EQ(medalIds(), std::vector<std::string>(c.dying, c.medal));
        if (c.level == 0) {
            EXPECT_EQ(placesOf(spell->groups()[0].shown).count({2, 3}), 1u);
        }
        // The board plays the deaths, falls, refills and hands back.
        settle();
    }
}

TEST_F(SpellRandomTest, ARainWithoutTargetsIsPaidPlaysItsIntroAndHandsTheTurnOnAtOnce) {
    fillBoard(kNoAttackBoard);
    const auto before = boardRows();
    auto spell = castAs<SpellRandom>("fire", "random", 3);
    ASSERT_TRUE(spell->introClip());
    const double t = spell->introClip()->totalTime();
    EXPECT_TRUE(mana.empty());  // the payment comes with the effect step, after the intro
    runFor(t - 0.05);
    EXPECT_EQ(handBacks(), 0);
    runFor(0.1);
    EXPECT_EQ(handBacks(), 1);
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_fire", 0, 0, 0}}));
    EXPECT_FALSE(spell->introClip());
    EXPECT_EQ(spell->lights(), 0u);
    EXPECT_TRUE(spell->groups().empty());
    EXPECT_EQ(boardRows(), before);
}

TEST_F(SpellRandomTest, TheDrainDestroysExactlyItsCountOfDistinctCellsOfAnyKindWithVampireMedals) {
    fillBoard(kAttackBoard);
    auto spell = castAs<SpellRandom>("earth", "random", 3);
    ASSERT_EQ(spell->numBlocks(), 5);
    ASSERT_TRUE(runUntil([&] { return !spell->drained().empty(); }));
    EXPECT_EQ(placesOf(spell->drained()).size(), 5u);
    for (const auto& c : spell->drained()) EXPECT_TRUE(c->empty());
    EXPECT_EQ(count(boardRows(), '.'), 5);
    EXPECT_EQ(medalIds(), std::vector<std::string>(5, "vampire"));
    EXPECT_EQ(spell->lights(), 0u);  // no highlight
    EXPECT_EQ(mana, (std::vector<Payment>{{1, "block_earth", 0, 0, 0}}));
}

TEST_F(SpellRandomTest, AComputerCastReadsTheLevelOnItsRecordAndPaysItsOwnSlot) {
    GV::dicPlayerSpellLevel["water:random"] = 0;
    fillBoard(kDefenceBoard);
    auto spell = castAs<SpellRandom>("water", "random", 2, 2);
    EXPECT_EQ(spell->player(), 2);
    EXPECT_EQ(spell->levelSpell(), 2);
    EXPECT_EQ(spell->numBlocks(), 3);
    ASSERT_TRUE(runUntil([&] { return !mana.empty(); }));
    EXPECT_EQ(mana.front(), (Payment{2, "block_water", 0, 0, 0}));
}

TEST_F(SpellRandomTest, TheIntrosPlayOverTheArmies) {
    auto left = fabric->activeLeftClaster(), right = fabric->activeRightClaster();
    ASSERT_TRUE(left && right);
    const float leftX = left->x() - std::floor(left->width() / 2), rightX = right->x() + std::floor(right->width() / 2);
    fillBoard(kAttackBoard);

    // Fire, by the human: over his own front cluster, centred on it.
    auto fire = castAs<SpellRandom>("fire", "random", 0);
    auto clip = fire->introClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "AssetMagicAttack");
    EXPECT_EQ(clip->parent(), magicLayer.get());
    EXPECT_FLOAT_EQ(clip->x(), leftX);
    EXPECT_FLOAT_EQ(clip->y(), left->y());
    EXPECT_FLOAT_EQ(clip->pivotX(), std::floor(clip->width() / 2));
    ASSERT_TRUE(runUntil([&] { return fire->ended(); }));
    settle();

    // Water, by the computer: over the right front cluster.
    fillBoard(kDefenceBoard);
    auto water = castAs<SpellRandom>("water", "random", 0, 2);
    ASSERT_TRUE(water->introClip());
    EXPECT_EQ(water->introClip()->name(), "AssetMagicWater");
    EXPECT_FLOAT_EQ(water->introClip()->x(), rightX);
    ASSERT_TRUE(runUntil([&] { return water->ended(); }));
    settle();

    // The drain, by the human: the first clip over the enemy at y 200; from half its time the
    // second over his own army at y 150; both gone when the second has played.
    auto drain = castAs<SpellRandom>("earth", "random", 0);
    auto first = drain->introClip();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "AssetMagicVampire1");
    EXPECT_FLOAT_EQ(first->x(), rightX);
    EXPECT_FLOAT_EQ(first->y(), Spells::yVampirePoint);
    const double t1 = first->totalTime();
    EXPECT_FALSE(drain->introClip2());
    runFor(t1 / 2 + 0.05);
    auto second = drain->introClip2();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), "AssetMagicVampire2");
    EXPECT_FLOAT_EQ(second->x(), leftX);
    EXPECT_FLOAT_EQ(second->y(), Spells::yVampireOwn);
    EXPECT_EQ(drain->colorMagic(), PuzzleProxy::getColorByMagic("block_uni"));
    runFor(t1 / 2);
    EXPECT_FALSE(drain->introClip());  // the first has played out
    EXPECT_TRUE(drain->introClip2());
    EXPECT_TRUE(drain->drained().empty());
    ASSERT_TRUE(runUntil([&] { return !drain->drained().empty(); }));
    EXPECT_FALSE(drain->introClip2());
    EXPECT_EQ(magicLayer->numChildren(), 0);
}

TEST_F(SpellRandomTest, ARecordOfAnotherBlockCastsNothingAndTheTurnGoesOnNextFrame) {
    auto vo = std::make_shared<SpellVO>(*record("fire", "random"));
    vo->block = "block_uni";
    GV::isTurnPlayer = true;
    auto spell = castSpell(vo);
    ASSERT_TRUE(spell);
    EXPECT_EQ(handBacks(), 0);  // never from inside the cast
    frames(2);
    EXPECT_EQ(handBacks(), 1);
    EXPECT_TRUE(mana.empty());
}

}  // namespace

namespace {

using namespace spell_test;

// Rules whose level-0 counts are out of range: more than the board has, below 0, not a number.
class SpellCountTest : public SpellFixture {
public:
    void SetUp() override {
        auto text = runtime::embeddedFile("rules/magic.xml");
        ASSERT_TRUE(text);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(text->data(), text->size()));
        const std::tuple<const char*, const char*, const char*> counts[] = {
            {"fire", "random", "99"},  {"earth", "random", "99"},    {"water", "random", "-4"},
            {"fire", "replace", "99"}, {"water", "replace", "many"},
        };
        for (auto [magic, spell, value] : counts)
            for (auto m : doc.child("magics").children("magic"))
                if (std::string(m.child_value("name")) == magic)
                    for (auto s : m.child("spells").children("spell"))
                        if (std::string(s.child_value("id")) == spell)
                            s.child("levels").child("level").child("value").text().set(value);
        std::ostringstream out;
        doc.save(out);
        embeddedOverrides["rules/magic.xml"] = out.str();
        ASSERT_TRUE(startSpellRun());
    }
};

TEST_F(SpellCountTest, ACountAboveTheCellsThereAreTakesThemAllAndNeverLoops) {
    fillBoard(kAttackBoard);
    auto rain = castAs<SpellRandom>("fire", "random", 0);
    EXPECT_EQ(rain->numBlocks(), 36);
    ASSERT_TRUE(runUntil([&] { return rain->ended(); }));
    std::size_t dying = 0;
    for (const auto& g : rain->groups()) dying += g.drawn.size();
    EXPECT_EQ(dying, 7u);
    settle();

    fillBoard(kAttackBoard);
    host->medals.clear();
    auto drain = castAs<SpellRandom>("earth", "random", 0);
    ASSERT_TRUE(runUntil([&] { return drain->ended(); }));
    EXPECT_EQ(drain->drained().size(), 36u);
    EXPECT_EQ(count(boardRows(), '.'), 36);
    EXPECT_EQ(host->medals.size(), 36u);
    settle();

    fillBoard(kWaterOnDefence());
    auto replace = SpellReplace::create(record("fire", "replace"));
    ASSERT_TRUE(runUntil([&] { return !replace->changedCells().empty(); }));
    EXPECT_EQ(replace->changedCells().size(), 6u);
}

TEST_F(SpellCountTest, ACountBelowOneOrNotANumberChangesNothingAndTheTurnGoesOn) {
    fillBoard(kDefenceBoard);
    auto rain = castAs<SpellRandom>("water", "random", 0);
    EXPECT_EQ(rain->numBlocks(), 0);
    settle();
    EXPECT_EQ(boardRows(), kDefenceBoard);
    EXPECT_TRUE(host->medals.empty());

    fillBoard(kWaterOnDefence());
    auto freeze = SpellFreez::create(record("water", "replace"));
    EXPECT_EQ(freeze->numBlocks(), 0);
    settle();
    EXPECT_EQ(count(boardRows(), 'Z'), 0);
}

}  // namespace
