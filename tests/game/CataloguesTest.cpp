// Spell and medal numbering, the map's upgrade alerts and the board block ids.
#include "GameTestEnv.h"
#include "proxy/MedalProxy.h"
#include "proxy/ShopProxy.h"
#include "proxy/SpellProxy.h"

namespace {

using Text = std::optional<std::string>;

// The id is three times the element's place plus the kind's place, both counted from 0:
// "water:boom" is 1 * 3 + 1 = 4. The category depends on the kind alone, so ids 1, 4 and 7 share
// category 2.
TEST(SpellTable, NumbersKeysFramesAndCategories) {
    auto& p = SpellProxy::instance();
    const char* keys[9] = {"fire:random",  "fire:boom",  "fire:replace",  "water:random", "water:boom",
                           "water:replace", "earth:random", "earth:boom", "earth:replace"};
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(p.getNameSpellByID(id), keys[id]);
        EXPECT_EQ(p.getIDByName(keys[id]), id);
        auto parts = p.getParseSpellInfo(keys[id]);
        EXPECT_EQ(p.getFrameSpellByName(parts[0], parts[1]), id);
        EXPECT_EQ(p.getCategoryByID(id), id % 3 + 1);
    }
    EXPECT_EQ(p.getFrameSpellByName("water", "boom"), 4);
    // An unknown kind gives frame 0, which is also the frame of "fire:random". Callers that must
    // notice a bad name need getIDByName, which answers nothing for it.
    EXPECT_EQ(p.getFrameSpellByName("earth", "freez"), 0);
    EXPECT_EQ(p.getNameSpellByID(9), std::nullopt);
    EXPECT_EQ(p.getNameSpellByID(-1), std::nullopt);
    EXPECT_EQ(p.getIDByName("earth:freez"), std::nullopt);
    EXPECT_EQ(p.getIDByName("fire"), std::nullopt);
    EXPECT_EQ(p.getIDByName(""), std::nullopt);
    // Real categories run from 1 to 3, which leaves 0 free to mean that the id is out of range.
    EXPECT_EQ(p.getCategoryByID(9), 0);
    EXPECT_EQ(p.getCategoryByID(-1), 0);
    EXPECT_EQ(p.getParseSpellInfo("fire"), (std::vector<std::string>{"fire"}));
    EXPECT_EQ(p.getParseSpellInfo("fire:2"), (std::vector<std::string>{"fire", "2"}));
    // The split keeps empty parts, so a trailing colon adds an empty last entry.
    EXPECT_EQ(p.getParseSpellInfo("a:b:"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(MedalTable, NamesAndBlockIds) {
    auto& p = MedalProxy::instance();
    const char* names[6] = {"attack", "block", "vampire", "fire", "water", "earth"};
    for (int id = 0; id < 6; ++id) EXPECT_EQ(p.getNameMedalByID(id), names[id]);
    EXPECT_EQ(p.getNameMedalByID(6), std::nullopt);
    // Colours stand for elements: blue is water, green earth, yellow fire. "evil" carries no
    // "block_" prefix, and the Freez asset has no id at all.
    const struct {
        const char* asset;
        Text id;
    } blocks[] = {{"AssetPuzzleBoxAttack", "block_attack"}, {"AssetPuzzleBoxDefence", "block_defense"},
                  {"AssetPuzzleBoxBlue", "block_water"},    {"AssetPuzzleBoxGreen", "block_earth"},
                  {"AssetPuzzleBoxYellow", "block_fire"},   {"AssetPuzzleBoxEvil", "evil"},
                  {"AssetPuzzleBoxUni", "block_uni"},       {"AssetPuzzleBoxFreez", std::nullopt},
                  {"", std::nullopt},                       {"AssetPuzzleBox", std::nullopt}};
    for (auto& b : blocks) EXPECT_EQ(p.getIDBlock(b.asset), b.id) << b.asset;
    EXPECT_EQ(p.getPointMagicByMedal("fire"), std::nullopt);
}

// Everything starts at its highest level, where nothing is left to buy. Each test then lowers one
// entry, so that the coins and that single price decide the alert.
class Alerts : public GameModelTest {
protected:
    void SetUp() override {
        // The base set-up puts the game back to its start, so the rules and levels have to be set
        // after it.
        GameModelTest::SetUp();
        parseShippedRules();
        GV::medalAttackLevel = GV::medalBlockLevel = GV::medalFireLevel = GV::medalWaterLevel =
            GV::medalEarthLevel = 4;
        GV::medalVampireLevel = 4;
        for (int id = 0; id < 9; ++id) GV::dicPlayerSpellLevel[*SpellProxy::instance().getNameSpellByID(id)] = 3;
    }
};

TEST_F(Alerts, MedalAlertShowsWhileSomeBuyButtonWouldBeEnabled) {
    auto& p = MedalProxy::instance();
    // With this many coins no price can be the reason, so only the top levels keep the alert off.
    GV::coins = 1e9;
    EXPECT_FALSE(p.isMedalAvailable()) << "all at level 4";
    GV::medalAttackLevel = 3;
    // The step from level 3 to 4 costs 850. Having exactly the price is enough, and one coin less
    // is not. The same pair of checks follows for the first attack level at 550 and the first
    // vampire level at 600.
    GV::coins = 850;
    EXPECT_TRUE(p.isMedalAvailable());
    GV::coins = 849;
    EXPECT_FALSE(p.isMedalAvailable());
    GV::medalAttackLevel = 0;
    GV::coins = 549;
    EXPECT_FALSE(p.isMedalAvailable());
    GV::coins = 550;
    EXPECT_TRUE(p.isMedalAvailable());
    GV::medalAttackLevel = 4;
    GV::medalVampireLevel = 0;
    GV::coins = 599;
    EXPECT_FALSE(p.isMedalAvailable());
    GV::coins = 600;
    EXPECT_TRUE(p.isMedalAvailable());
}

TEST_F(Alerts, SpellAlertShowsWhileSomeBuyButtonWouldBeEnabled) {
    auto& p = ShopProxy::instance();
    GV::coins = 1e9;
    EXPECT_FALSE(p.isShopAvailable()) << "all at level 3";
    GV::dicPlayerSpellLevel["fire:boom"] = 2;
    // The last step, from level 2 to 3, costs 1000, so 999 just misses it.
    GV::coins = 999;
    EXPECT_FALSE(p.isShopAvailable());
    GV::coins = 1000;
    EXPECT_TRUE(p.isShopAvailable());
    GV::dicPlayerSpellLevel["fire:boom"] = 3;
    // The lookup must cope with an absent entry. The price asked is then that of the first level,
    // 550.
    GV::dicPlayerSpellLevel.erase("water:random");  // a missing key reads as level 0
    GV::coins = 550;
    EXPECT_TRUE(p.isShopAvailable());
    GV::coins = 549;
    EXPECT_FALSE(p.isShopAvailable());
}

TEST_F(Alerts, PricesMissingFromTheRulesCountAsFree) {
    GV::gamesettings = std::make_shared<GameSettings>();  // nothing parsed
    GV::coins = 0;
    // Without rules the price reads as 0, and 0 coins cover it. The level still has to be below
    // the top for an alert, hence the lowered one.
    GV::medalBlockLevel = 1;
    EXPECT_TRUE(MedalProxy::instance().isMedalAvailable());
    GV::dicPlayerSpellLevel["earth:boom"] = 0;
    EXPECT_TRUE(ShopProxy::instance().isShopAvailable());
}

}  // namespace
