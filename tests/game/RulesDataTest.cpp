// The shipped rules hold a complete, growing campaign: every record lists what the battle
// reads, and the computer gets stronger from level to level.
#include <set>

#include "GameTestEnv.h"
#include "proxy/SpellProxy.h"
#include "vo/RuleText.h"

namespace {

// Gives each test the shipped rules, ready parsed. The pointer refers to an object that
// parseShippedRules() hands out by reference, so the fixture does not own it and must not delete
// it.
class RulesData : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        rules = &parseShippedRules();
    }
    GameSettings* rules = nullptr;
};

// The order of the magics and spells matters: the block table in EverySpellHasFourGrowingLevels is
// indexed by the same positions, so a change of order here needs the same change there.
const char* const kMagics[] = {"fire", "water", "earth"};
const char* const kSpells[] = {"random", "boom", "replace"};
const char* const kMedals[] = {"attack", "block", "fire", "water", "earth", "vampire"};
// Evil is left out. It has a side record too, but the tests put no demands on its default spells
// or coins.
const char* const kPlayable[] = {"Human", "Ork", "Elf"};

TEST_F(RulesData, LevelsFormTheCampaign) {
    // A wrong count must end the test here, because the loop below indexes 22 entries without
    // another check.
    ASSERT_EQ(rules->getLevelTotal(), 22);
    std::set<std::string> armies;
    // Starting values for the comparison with the level before. With lastAi at 0 the first level
    // needs an ai above 0, and -1 for lastPower lets even a sum of 0 pass in the first level.
    double lastWeak = 0, lastAi = 0;
    int lastPower = -1;
    for (int i = 0; i < 22; ++i) {
        auto& level = *rules->levels()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(level.id, i + 1);
        // The ai is the level number divided by the 22 levels: level 11 has 0.5 and level 22 has
        // 1. The comparison is exact, so a rounded decimal would fail.
        EXPECT_EQ(level.ai, (i + 1) / 22.0);
        EXPECT_TRUE(rules->findPlayer(level.type)) << level.type << " has no players record";
        armies.insert(level.type);
        int bg = RuleText::toInteger(level.background);
        EXPECT_GE(bg, 1);
        EXPECT_LE(bg, 5);
        // toInteger() is lenient and would also read " 4 " or "4.9" as 4. Turning the number back
        // into text and comparing accepts only the plain spelling.
        EXPECT_EQ(level.background, std::to_string(bg));
        for (double k : {level.koefAttack, level.koefDefence, level.koefFire, level.koefWater, level.koefEarth})
            EXPECT_GT(k, 0);
        EXPECT_GE(level.koefEvil, 0);
        // koefWeak may stay the same from one level to the next, while ai has to rise each time.
        EXPECT_GE(level.koefWeak, lastWeak) << "the computer never gets weaker";
        EXPECT_GT(level.ai, lastAi);
        lastWeak = level.koefWeak;
        lastAi = level.ai;

        // Sum of the three spell levels and six medal levels the computer has in this level.
        int power = 0;
        ASSERT_EQ(level.magics.size(), 3u);
        for (auto& magic : level.magics) {
            EXPECT_TRUE(rules->findMagic(magic->id)) << magic->id;
            // Exactly one spell for each magic; the next line takes the first entry of the map,
            // which an empty map does not have.
            ASSERT_EQ(magic->spells.size(), 1u);
            auto& spell = *magic->spells.begin()->second;
            EXPECT_TRUE(rules->getSpellVO(magic->id, spell.id)) << magic->id << ":" << spell.id;
            EXPECT_GE(spell.level, 0);
            EXPECT_LE(spell.level, 3);
            power += spell.level;
        }
        EXPECT_EQ(level.medals.size(), 6u);
        for (auto* medal : kMedals) {
            auto m = level.getMedal(medal);
            ASSERT_TRUE(m) << medal;
            EXPECT_GE(m->level, 0);
            EXPECT_LE(m->level, 4);
            // Rejects a level with a fraction such as 1.5, which the cast in the sum below would
            // silently cut to 1.
            EXPECT_EQ(m->level, static_cast<int>(m->level));
            power += static_cast<int>(m->level);
        }
        // Only the sum must not drop; a single spell may. From level 1 to level 2 earth falls from
        // 1 to 0 while fire rises from 0 to 1.
        EXPECT_GE(power, lastPower) << "spells and medals of the computer never drop";
        lastPower = power;
    }
    for (auto* side : kPlayable) EXPECT_TRUE(armies.count(side)) << side << " never fights";
    EXPECT_TRUE(armies.count("Evil"));
    EXPECT_EQ(rules->levels().back()->type, "Evil");
    // Three spells at level 3 and six medals at level 4 make 9 + 24 = 33. The limits checked in
    // the loop allow no more, so reaching 33 means that each of them is at its top.
    EXPECT_EQ(lastPower, 3 * 3 + 6 * 4) << "the last battle is the strongest possible";
}

TEST_F(RulesData, FirstLevelsAreTheDesignedOnes) {
    // One expected spell slot: level and n both count from 1. The "id" lookup joins magic and
    // spell, as in "fire:random", while the "level" lookup joins magic and spell level, as in
    // "fire:0".
    struct Slot {
        int level, n;
        const char* key;
        const char* withLevel;
    };
    const Slot slots[] = {
        {1, 1, "fire:random", "fire:0"}, {1, 2, "water:boom", "water:0"},     {1, 3, "earth:replace", "earth:1"},
        {2, 1, "fire:boom", "fire:1"},   {2, 2, "water:random", "water:0"},   {2, 3, "earth:replace", "earth:0"},
        {3, 1, "fire:replace", "fire:0"}, {3, 2, "water:random", "water:1"},  {3, 3, "earth:boom", "earth:0"},
        {4, 1, "fire:random", "fire:1"}, {4, 2, "water:replace", "water:1"},  {4, 3, "earth:boom", "earth:0"},
    };
    for (auto& s : slots) {
        EXPECT_EQ(rules->getSpellPropertyLevelEnemy(s.level, s.n, "id"), s.key) << s.level << "/" << s.n;
        EXPECT_EQ(rules->getSpellPropertyLevelEnemy(s.level, s.n, "level"), s.withLevel) << s.level << "/" << s.n;
    }
    const char* types[] = {"Ork", "Elf", "Human", "Ork"};
    for (int l = 1; l <= 4; ++l) {
        // Levels count from 1 and the array from 0, hence l - 1.
        EXPECT_EQ(*rules->getPropertyLevelEnemy(l, "type").text(), types[l - 1]);
        EXPECT_EQ(*rules->getPropertyLevelEnemy(l, "background").text(), "4");
    }
    EXPECT_EQ(rules->getLevelMedalEnemy(2, "fire"), 1);
    EXPECT_EQ(rules->getLevelMedalEnemy(3, "block"), 1);
    EXPECT_EQ(rules->getLevelMedalEnemy(3, "water"), 1);
    EXPECT_EQ(rules->getLevelMedalEnemy(4, "attack"), 1);
}

TEST_F(RulesData, EverySideListsEveryMagicSpellAndMedal) {
    for (auto* side : {"Human", "Ork", "Elf", "Evil"}) {
        SCOPED_TRACE(side);
        auto p = rules->findPlayer(side);
        ASSERT_TRUE(p);
        for (auto* magic : kMagics)
            for (auto* spell : kSpells) {
                // Stops the test before the next line reads through a missing magic.
                ASSERT_TRUE(p->getMagic(magic));
                EXPECT_TRUE(p->getMagic(magic)->getSpell(spell)) << magic << ":" << spell;
            }
        for (auto* medal : kMedals) EXPECT_TRUE(p->getMedal(medal)) << medal;
        EXPECT_GT(p->attack, 0);
        EXPECT_GT(p->life, 0);
        EXPECT_GT(p->defence, 0);
    }
    // A playable side's default spells fill slots 1 to 3 with a spell of each slot's kind.
    for (auto* side : kPlayable) {
        auto p = rules->findPlayer(side);
        ASSERT_EQ(p->activeSpells.size(), 3u) << side;
        for (int slot = 0; slot < 3; ++slot) {
            // Splits a name such as "fire:random" at the colon into magic and spell, the two
            // arguments of the id lookup below.
            auto parts = SpellProxy::instance().getParseSpellInfo(p->activeSpells[slot]);
            ASSERT_EQ(parts.size(), 2u);
            int id = SpellProxy::instance().getFrameSpellByName(parts[0], parts[1]);
            // The name went to an id and now comes back, so the two directions of the proxy's
            // mapping must agree for this spell.
            EXPECT_EQ(SpellProxy::instance().getNameSpellByID(id), p->activeSpells[slot]) << side;
            // Slots are indexed from 0 and categories from 1: slot index 2 must hold a spell of
            // category 3.
            EXPECT_EQ(SpellProxy::instance().getCategoryByID(id), slot + 1) << side;
        }
        EXPECT_EQ(p->coins, 500) << side;
    }
    auto human = rules->findPlayer("Human");
    EXPECT_EQ(human->frame, 0);
    EXPECT_EQ(human->attack, 0.5);
    EXPECT_EQ(rules->findPlayer("Ork")->frame, 1);
    EXPECT_EQ(rules->findPlayer("Ork")->attack, 0.45);
}

TEST_F(RulesData, EverySpellHasFourGrowingLevels) {
    // Rows follow kMagics and columns kSpells, so blocks[0][2] belongs to fire:replace and is
    // "block_fire".
    const char* blocks[3][3] = {{"block_attack", "block_attack", "block_fire"},
                                {"block_defense", "block_defense", "block_water"},
                                {"block_earth", "block_earth", "block_earth"}};
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(std::string(kMagics[m]) + ":" + kSpells[s]);
            auto spell = rules->getSpellVO(kMagics[m], kSpells[s]);
            ASSERT_TRUE(spell);
            EXPECT_EQ(spell->block, blocks[m][s]);
            // Four records here, together with a hit for each id from 0 to 3 below, leave no room
            // for a gap or an extra level.
            EXPECT_EQ(spell->levels.size(), 4u);
            // The checks are strict, so the cost starts at -1 to let the free level 0 pass, while
            // manna and size must already be above 0 at level 0.
            double lastCost = -1, lastManna = 0, lastSize = 0;
            for (int l = 0; l <= 3; ++l) {
                auto level = spell->getLevel(l);
                ASSERT_TRUE(level) << l;
                EXPECT_GT(level->cost, lastCost);
                EXPECT_GT(level->manna, lastManna);
                // What a level does is measured in two ways. The value of a boom is mask text,
                // which toReal() would read as 0, so its cells are counted; other spells have a
                // plain number. For fire boom, level 0 gives 3 cells and level 2 gives 9.
                double size = std::string(kSpells[s]) == "boom"
                                  ? static_cast<double>(rules->getMaskSpellBoom(kMagics[m], l)->size())
                                  : RuleText::toReal(level->value);
                EXPECT_GT(size, lastSize) << "level " << l << " does more than the one before";
                lastCost = level->cost;
                lastManna = level->manna;
                lastSize = size;
            }
            EXPECT_EQ(spell->getLevel(0)->cost, 0);
            if (std::string(kSpells[s]) == "boom") {
                // Cells are offsets from the chosen spot. The largest mask has to include 0,0 and
                // may reach at most two cells each way, so it fits in a 5 by 5 square.
                auto cells = *rules->getMaskSpellBoom(kMagics[m], 3);
                bool centre = false;
                for (auto& c : cells) {
                    centre = centre || (c.row == 0 && c.col == 0);
                    EXPECT_LE(std::abs(c.row), 2);
                    EXPECT_LE(std::abs(c.col), 2);
                }
                EXPECT_TRUE(centre);
            }
        }
}

TEST_F(RulesData, EveryMedalHasFiveGrowingLevels) {
    ASSERT_EQ(rules->medals().size(), 6u);
    for (auto* medal : kMedals) {
        SCOPED_TRACE(medal);
        auto m = rules->findMedal(medal);
        ASSERT_TRUE(m);
        // The count and the lookup of ids 0 to 4 below together pin the levels, one more than a
        // spell has.
        EXPECT_EQ(m->levels.size(), 5u);
        double lastCost = -1, lastValue = 0, lastScore = 0;
        for (int l = 0; l <= 4; ++l) {
            auto level = m->getLevelMedalVO(l);
            ASSERT_TRUE(level) << l;
            EXPECT_GT(level->cost, lastCost);
            EXPECT_GT(level->value, lastValue);
            // The score may stay equal between two levels, unlike cost and value, which must grow.
            EXPECT_GE(level->score, lastScore);
            lastCost = level->cost;
            lastValue = level->value;
            lastScore = level->score;
        }
        EXPECT_EQ(m->getLevelMedalVO(0)->cost, 0);
    }
}

TEST_F(RulesData, BlocksAreTheEightKinds) {
    // The order is part of the check, since the loop compares by index: a block moved in the rules
    // file fails even when its numbers are right. The values 1, 1.5 and 2 are exact in binary, so
    // plain equality works.
    const struct {
        const char* id;
        double value, score;
    } blocks[] = {{"block_attack", 1, 1}, {"block_defense", 1.5, 1}, {"block_uni", 2, 1}, {"block_fire", 1, 1},
                  {"block_water", 1, 1},  {"block_earth", 1, 1},     {"evil", 0, 0},      {"freez", 0, 0}};
    // Guards the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(rules->blocks().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(rules->blocks()[i]->id, blocks[i].id);
        EXPECT_EQ(rules->blocks()[i]->value, blocks[i].value);
        EXPECT_EQ(rules->blocks()[i]->score, blocks[i].score);
    }
}

}  // namespace
