// The medal shop on the real factory, layout, atlases and rules, driven through the touch path:
// purchases and their grey limits, the refund, fast taps, leaving at once, and a shop opened
// from a hand-edited save.
#include "ShopTestEnv.h"

#include "proxy/MedalProxy.h"
#include "saves/SaveGame.h"
#include "screens/ScreenMedals.h"
#include "vo/RuleText.h"

namespace {

using namespace screens_test;
using K = runtime::BackendEvent::Kind;

std::string n(int i) { return std::to_string(i); }
std::string medal(int id) { return *MedalProxy::instance().getNameMedalByID(id); }

// The slot record's field of each medal id.
const char* const kFields[6] = {"medalAttackLevel", "medalBlockLevel", "medalVampireLevel",
                                "medalFireLevel",   "medalWaterLevel", "medalEarthLevel"};

void setProfileLevel(int id, double level) {
    switch (id) {
        case 0: GV::medalAttackLevel = level; break;
        case 1: GV::medalBlockLevel = level; break;
        case 2: GV::medalVampireLevel = static_cast<int>(level); break;
        case 3: GV::medalFireLevel = level; break;
        case 4: GV::medalWaterLevel = level; break;
        default: GV::medalEarthLevel = level; break;
    }
}

class MedalShopTest : public ShopTestBase {
public:
    void SetUp() override { rules = shippedRules(); }

    std::shared_ptr<ScreenMedals> shop() const {
        return std::dynamic_pointer_cast<ScreenMedals>(manager->getScreenMedals());
    }
    // Opens the shop on a fresh Human profile with these coins and medal levels.
    void open(double coins, const std::map<int, double>& levels = {}) {
        ASSERT_TRUE(startWithProfile());
        GV::coins = coins;
        for (auto& [id, level] : levels) setProfileLevel(id, level);
        ASSERT_TRUE(shop());
        show(manager->getScreenMedals());
    }
    double cost(int id, int level) const { return rules->getPropertyMedal(medal(id), level, "cost"); }
    double profileLevel(int id) const { return MedalProxy::medalLevelOf(id); }

    std::shared_ptr<GameSettings> rules;
};

TEST_F(MedalShopTest, BuildsTheRowsFromTheProfile) {
    open(499, {{1, 2}, {2, 4}});
    const int writesAtEntry = writes();
    EXPECT_EQ(manager->getScreenMedals()->id(), GV::SCREEN_FEATURES);
    EXPECT_EQ(text("ScreenShop_tf_reset"), "RESET");
    EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), "499");
    for (auto* image : {"AssetBackBg", "AssetDragon", "AssetBgPanelDown2", "AssetBgPanelForMoney",
                        "AssetBgPanelForButton2", "AssetMedals"})
        EXPECT_TRUE(find(image)) << image;
    // The right dragon faces the left one.
    int mirrored = 0;
    for (auto& child : manager->container()->children())
        if (child->name() == "AssetDragon" && child->scaleX() < 0) ++mirrored;
    EXPECT_EQ(mirrored, 1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(medal(i));
        int level = static_cast<int>(profileLevel(i));
        EXPECT_EQ(frameOf("medal_indicator" + n(i)), level);
        EXPECT_EQ(text("SceenMedalsUpgrades_tf_money" + n(i)), RuleText::real(cost(i, std::min(level + 1, 4))));
        EXPECT_EQ(look("buy" + n(i)), Look::Grey);  // 499 coins buy no medal level
        EXPECT_FALSE(find("medal_btnbuy" + n(i)));
    }
    EXPECT_EQ(writes(), writesAtEntry);
}

TEST_F(MedalShopTest, PurchasesOverATableOfCoinsAndLevels) {
    struct Case {
        const char* name;
        int medal, level;
        double coins;  // from the costs of the rules, below
        bool buys;
    };
    const double attack1 = cost(0, 1), vampire4 = cost(2, 4), fire3 = cost(3, 3), fire4 = cost(3, 4),
                 water2 = cost(4, 2);
    const Case cases[] = {
        {"coins equal to the price", 0, 0, attack1, true},
        {"one coin short", 0, 0, attack1 - 1, false},
        {"level 3 to the top with its price", 2, 3, vampire4, true},
        {"level 3 leaves too few for the top", 3, 2, fire3 + fire4 - 1, true},
        {"a fraction short", 4, 1, water2 - 0.25, false},
        {"the top level", 5, 4, 1e6, false},
        {"a level of a side's start data", 1, 1, cost(1, 2) + 12.5, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.coins, {{c.medal, c.level}});
        const std::string buy = "buy" + n(c.medal);
        EXPECT_EQ(look(buy), c.buys ? Look::Plain : Look::Grey);
        const int writesBefore = writes();

        tapElement(buy);
        const int after = c.buys ? c.level + 1 : c.level;
        const double coinsAfter = c.buys ? c.coins - cost(c.medal, c.level + 1) : c.coins;
        EXPECT_EQ(profileLevel(c.medal), after);
        EXPECT_EQ(shop()->level(c.medal), after);
        EXPECT_DOUBLE_EQ(GV::coins, coinsAfter);
        EXPECT_GE(GV::coins, 0);
        EXPECT_EQ(frameOf("medal_indicator" + n(c.medal)), after);
        // The next level's price, or the top level's own at the top; never the price just paid.
        EXPECT_EQ(text("SceenMedalsUpgrades_tf_money" + n(c.medal)), RuleText::real(cost(c.medal, std::min(after + 1, 4))));
        EXPECT_EQ(look(buy), after < 4 && coinsAfter >= cost(c.medal, after + 1) ? Look::Plain : Look::Grey);
        EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), ShopLooks::coinsText(coinsAfter));
        // A purchase is written out at once; a grey button takes no tap and so writes nothing.
        EXPECT_EQ(writes(), writesBefore + (c.buys ? 1 : 0));
        if (c.buys) {
            EXPECT_TRUE(logged("SOUND_MANAGER.soundPlay(id) " + buy + " "));  // the purchase sound
            EXPECT_EQ(writtenNumber(kFields[c.medal]), after);
            EXPECT_EQ(writtenNumber("coins"), coinsAfter);
        }
    }
    // Coins equal to the price leave none.
    open(attack1);
    tapElement("buy0");
    EXPECT_DOUBLE_EQ(GV::coins, 0);
    EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), "0");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(look("buy" + n(i)), Look::Grey) << i;
}

TEST_F(MedalShopTest, ResetRefundsExactlyWhatTheLevelsCost) {
    struct Case {
        const char* name;
        std::map<int, double> levels;
    };
    const Case cases[] = {
        {"nothing bought", {}},
        {"one medal at the top", {{2, 4}}},
        {"every medal somewhere", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 2}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(3.5, c.levels);
        double refund = 0;
        for (auto& [id, level] : c.levels)
            for (int l = 1; l <= level; ++l) refund += cost(id, l);
        const int writesBefore = writes();

        tapElement("medal_btnReset");
        EXPECT_DOUBLE_EQ(GV::coins, 3.5 + refund);
        EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), ShopLooks::coinsText(3.5 + refund));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(profileLevel(i), 0) << i;
            EXPECT_EQ(frameOf("medal_indicator" + n(i)), 0) << i;
            EXPECT_EQ(writtenNumber(kFields[i]), 0) << i;
            EXPECT_EQ(text("SceenMedalsUpgrades_tf_money" + n(i)), RuleText::real(cost(i, 1))) << i;
        }
        EXPECT_EQ(writes(), writesBefore + 1);  // saved even when nothing came back
        EXPECT_EQ(writtenNumber("coins"), 3.5 + refund);
    }
}

TEST_F(MedalShopTest, FastTapsNeverOverspendOrPassTheTop) {
    open(cost(0, 1) + cost(0, 2) + 5);
    tapsInOneFrame("buy0", 10);
    EXPECT_EQ(profileLevel(0), 2);
    EXPECT_DOUBLE_EQ(GV::coins, 5);
    EXPECT_EQ(writtenNumber("coins"), 5);

    stop();
    open(1e6);
    tapsInOneFrame("buy2", 12);
    EXPECT_EQ(profileLevel(2), 4);
    EXPECT_DOUBLE_EQ(GV::coins, 1e6 - cost(2, 1) - cost(2, 2) - cost(2, 3) - cost(2, 4));
    EXPECT_EQ(look("buy2"), Look::Grey);
    EXPECT_EQ(writtenNumber("medalVampireLevel"), 4);
    // Called straight, past the grey look, the handler still refuses.
    shop()->buyLevel(2);
    shop()->buyLevel(6);  // no such medal
    EXPECT_EQ(profileLevel(2), 4);
    EXPECT_DOUBLE_EQ(GV::coins, 1e6 - cost(2, 1) - cost(2, 2) - cost(2, 3) - cost(2, 4));
}

TEST_F(MedalShopTest, APurchaseIsWrittenBeforeTheShopCanBeLeft) {
    open(cost(5, 1));
    auto buy = bounds("buy5");
    auto close = bounds("medal_btnClose");
    for (auto& r : {buy, close}) {
        pointer(K::PointerDown, r.x + r.width / 2, r.y + r.height / 2);
        pointer(K::PointerUp, r.x + r.width / 2, r.y + r.height / 2);
    }
    frames(1);
    EXPECT_EQ(writtenNumber("medalEarthLevel"), 1);
    EXPECT_EQ(writtenNumber("coins"), 0);
    frames(kSwitchFrames);
    if (!manager->getScreenMap()) {
        EXPECT_TRUE(logged("ScreensManager.setScreen() no such screen"));
    } else {
        EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    }

    // The next run has it.
    runtime::Value saved = GV::saveCookie->get(kSlot);
    stop();
    ASSERT_TRUE(start(Build::Installed, {{kSlot, saved}}));
    GV::gamesettings = std::make_shared<GameSettings>();
    ASSERT_TRUE(GV::gamesettings->parseXML().ok);
    GV::activeSlot = kSlot;
    ASSERT_TRUE(SaveGame::instance().loadProfile(kSlot));
    show(manager->getScreenMedals());
    EXPECT_EQ(frameOf("medal_indicator5"), 1);
}

TEST_F(MedalShopTest, AShopFromAHandEditedSave) {
    runtime::Record slot;
    slot.set("classPlayerId", "Human");
    slot.set("coins", 2000.75);
    slot.set("medalAttackLevel", 9.0);      // past the top: clamped on load
    slot.set("medalBlockLevel", "high");    // no number: the profile keeps none
    slot.set("medalFireLevel", 2.7);        // a fraction: cut on load
    slot.set("medalVampireLevel", -3.0);    // below 0: clamped on load
    // no medalWaterLevel, no medalEarthLevel
    ASSERT_TRUE(start(Build::Installed, {{kSlot, runtime::Value(std::move(slot))}}));
    GV::gamesettings = std::make_shared<GameSettings>();
    ASSERT_TRUE(GV::gamesettings->parseXML().ok);
    GV::activeSlot = kSlot;
    ASSERT_TRUE(SaveGame::instance().loadProfile(kSlot));
    ASSERT_TRUE(std::isnan(GV::medalBlockLevel));
    show(manager->getScreenMedals());

    EXPECT_EQ(text("SceenMedalsUpgrades_tf_moneyAll"), "2000");
    const int shown[6] = {4, 0, 0, 2, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frameOf("medal_indicator" + n(i)), shown[i]) << i;
    EXPECT_EQ(look("buy0"), Look::Grey);
    EXPECT_EQ(text("SceenMedalsUpgrades_tf_money0"), RuleText::real(cost(0, 4)));
    EXPECT_TRUE(logged("ScreenMedals.initScreen() medal block level"));

    // A medal without a level sells from level 1, and what is written is a level.
    tapElement("buy1");
    EXPECT_EQ(GV::medalBlockLevel, 1);
    EXPECT_EQ(writtenNumber("medalBlockLevel"), 1);
    EXPECT_DOUBLE_EQ(GV::coins, 2000.75 - cost(1, 1));
    tapElement("medal_btnReset");
    EXPECT_DOUBLE_EQ(GV::coins, 2000.75 + cost(0, 1) + cost(0, 2) + cost(0, 3) + cost(0, 4) + cost(3, 1) + cost(3, 2));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(writtenNumber(kFields[i]), 0) << i;
}

TEST_F(MedalShopTest, AFractionalLevelSellsOnlyWholeLevelsUpToTheTop) {
    // A level between two (the rules' start data may hold any number) is sold from the level
    // below it: never a level the rules do not price, never past the top.
    open(1e5, {{5, 2.5}, {0, 3.5}});
    EXPECT_EQ(frameOf("medal_indicator5"), 2);
    EXPECT_EQ(text("SceenMedalsUpgrades_tf_money5"), RuleText::real(cost(5, 3)));
    tapsInOneFrame("buy5", 5);
    tapsInOneFrame("buy0", 5);
    EXPECT_EQ(profileLevel(5), 4);
    EXPECT_EQ(profileLevel(0), 4);
    EXPECT_DOUBLE_EQ(GV::coins, 1e5 - cost(5, 3) - cost(5, 4) - cost(0, 4));
}

TEST_F(MedalShopTest, LeavingLetsGoOfTheVisitAndComingBackBuildsItAnew) {
    open(cost(0, 1));
    auto first = find("buy0");
    shop()->remove();
    EXPECT_TRUE(first->disposed());
    shop()->buyLevel(0);  // nothing on show: the profile still changes and is saved
    EXPECT_EQ(profileLevel(0), 1);
    EXPECT_EQ(writtenNumber("medalAttackLevel"), 1);
    manager->setScreen(manager->getScreenMedals());
    frames(kSwitchFrames);
    EXPECT_NE(find("buy0"), first);
    EXPECT_EQ(frameOf("medal_indicator0"), 1);
}

}  // namespace
