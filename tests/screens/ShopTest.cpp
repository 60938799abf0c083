// The spell shop on the real factory, layout, atlases and rules, driven through the touch path:
// purchases and their grey limits, the refund, the choice of the active spells and their help,
// fast taps, taps while the store writes, and a shop opened from a hand-edited save.
#include "ShopTestEnv.h"

#include "proxy/SpellProxy.h"
#include "saves/SaveGame.h"
#include "screens/ScreenShop.h"
#include "singletons/POPUP.h"
#include "vo/RuleText.h"

namespace {

using namespace screens_test;
using K = runtime::BackendEvent::Kind;

std::string key(int id) { return *SpellProxy::instance().getNameSpellByID(id); }
std::string n(int i) { return std::to_string(i); }

class SpellShopTest : public ShopTestBase {
public:
    void SetUp() override { rules = shippedRules(); }

    std::shared_ptr<ScreenShop> shop() const { return std::dynamic_pointer_cast<ScreenShop>(manager->getScreenShop()); }
    // Opens the shop on a fresh Human profile with these coins and spell levels; the spell help
    // is recorded.
    void open(double coins, const std::map<int, int>& levels = {}) {
        ASSERT_TRUE(startWithProfile());
        GV::coins = coins;
        for (auto& [id, level] : levels) GV::dicPlayerSpellLevel[key(id)] = level;
        ASSERT_TRUE(shop());
        shop()->setSpellHelp([this](int id) { helps.push_back(id); });
        show(manager->getScreenShop());
    }
    // The rules' cost of a spell's level.
    double cost(int id, int level) const {
        auto parts = SpellProxy::instance().getParseSpellInfo(key(id));
        return RuleText::toReal(*rules->getSpellMagicLevelParam(parts[0], parts[1], level, "cost"));
    }
    int level(int id) const { return GV::dicPlayerSpellLevel[key(id)]; }
    std::optional<double> writtenLevel(int id) const {
        auto* r = written();
        auto* levels = r ? r->find("spellLevels") : nullptr;
        if (!levels) return std::nullopt;
        if (auto* m = levels->map(); m && m->count(key(id))) return m->at(key(id)).number();
        if (auto* rec = levels->record(); rec && rec->find(key(id))) return rec->find(key(id))->number();
        return std::nullopt;
    }

    std::vector<int> helps;
    std::shared_ptr<GameSettings> rules;
};

TEST_F(SpellShopTest, BuildsTheGridFromTheProfile) {
    open(500, {{4, 2}, {8, 3}});
    EXPECT_EQ(writes(), 1) << "entering saves nothing; this is the new profile's own save";
    EXPECT_EQ(manager->getScreenShop()->id(), GV::SCREEN_SHOP);
    EXPECT_EQ(text("ScreenShop_tf_reset"), "RESET");
    EXPECT_EQ(text("ScreenShop_tf_moneyAll"), "500");
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(key(i));
        EXPECT_EQ(frameOf("level_indicator" + n(i)), level(i));
        EXPECT_EQ(text("ScreenShop_tf_money" + n(i)), RuleText::real(cost(i, std::min(level(i) + 1, 3))));
        EXPECT_TRUE(button("buy" + n(i)));
        EXPECT_FALSE(find("btnbuy" + n(i)));  // the buy buttons carry the purchase sound's names
        // Random and replace spells show their count at the current level; boom spells none.
        auto parts = SpellProxy::instance().getParseSpellInfo(key(i));
        if (i % 3 == 1) {
            EXPECT_FALSE(find("ScreenShop_tf_value" + n(i)));
        } else {
            EXPECT_EQ(text("ScreenShop_tf_value" + n(i)),
                      *GV::gamesettings->getSpellMagicLevelParam(parts[0], parts[1], level(i), "value"));
            auto field = std::dynamic_pointer_cast<gyrfal::TextField>(find("ScreenShop_tf_value" + n(i)));
            EXPECT_TRUE(field && field->autoScale());
        }
    }
    // The Human's default spells are chosen, each in the look of its kind; the rest are not.
    const int chosen[3] = {0, 4, 8};
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(frameOf("shopSpellIcon" + n(c)), chosen[c - 1]);
    for (int i = 0; i < 9; ++i) {
        bool active = i == 0 || i == 4 || i == 8;
        EXPECT_EQ(frameOf("frame" + n(i)), active ? i % 3 : 3) << i;
    }
    // 500 coins buy nothing: every button is grey; the one at the top also says its own price.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(look("buy" + n(i)), Look::Grey) << i;
    EXPECT_EQ(text("ScreenShop_tf_money8"), RuleText::real(cost(8, 3)));
}

TEST_F(SpellShopTest, PurchasesOverATableOfCoinsAndLevels) {
    struct Case {
        const char* name;
        int spell, level;
        double offset;  // the coins less the price; none: plenty
        bool buys;
    };
    const double plenty = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"coins equal to the price", 0, 0, 0, true},
        {"one coin short", 0, 0, -1, false},
        {"level 2 to the top", 5, 2, 0, true},
        {"one coin short of the top", 8, 2, -1, false},
        {"the top level", 3, 3, plenty, false},
        {"half a coin short", 6, 1, -0.5, false},
        {"more than enough", 7, 1, 123.25, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double price = cost(c.spell, std::min(c.level + 1, 3));
        const double coins = std::isnan(c.offset) ? 1e6 : price + c.offset;
        open(coins, {{c.spell, c.level}});
        const std::string buy = "buy" + n(c.spell);
        EXPECT_EQ(look(buy), c.buys ? Look::Plain : Look::Grey);
        const int writesBefore = writes();

        tapElement(buy);
        const int levelAfter = c.buys ? c.level + 1 : c.level;
        const double coinsAfter = c.buys ? coins - price : coins;
        EXPECT_EQ(level(c.spell), levelAfter);
        EXPECT_DOUBLE_EQ(GV::coins, coinsAfter);
        EXPECT_EQ(frameOf("level_indicator" + n(c.spell)), levelAfter);
        // The price is the next level's, or the top level's own at the top, where it is grey.
        EXPECT_EQ(text("ScreenShop_tf_money" + n(c.spell)), RuleText::real(cost(c.spell, std::min(levelAfter + 1, 3))));
        if (levelAfter == 3) {
            EXPECT_EQ(look(buy), Look::Grey);
        }
        EXPECT_EQ(text("ScreenShop_tf_moneyAll"), ShopLooks::coinsText(coinsAfter));
        if (c.buys) {
            EXPECT_TRUE(logged("SOUND_MANAGER.soundPlay(id) " + buy + " "));  // the purchase sound
            // Written out before the tap's frame is over, coins and level together.
            EXPECT_EQ(writes(), writesBefore + 1);
            EXPECT_EQ(writtenNumber("coins"), coinsAfter);
            EXPECT_EQ(writtenLevel(c.spell), levelAfter);
            // Nothing left that costs more than nothing.
            if (coinsAfter == 0) {
                for (int i = 0; i < 9; ++i) EXPECT_EQ(look("buy" + n(i)), Look::Grey) << i;
            }
            if (c.spell % 3 != 1) {
                auto parts = SpellProxy::instance().getParseSpellInfo(key(c.spell));
                EXPECT_EQ(text("ScreenShop_tf_value" + n(c.spell)),
                          *GV::gamesettings->getSpellMagicLevelParam(parts[0], parts[1], levelAfter, "value"));
            }
        }
    }
}

TEST_F(SpellShopTest, ResetRefundsExactlyWhatTheLevelsCost) {
    struct Case {
        const char* name;
        std::map<int, int> levels;
    };
    const Case cases[] = {
        {"nothing bought", {}},
        {"one spell at the top", {{2, 3}}},
        {"levels in every kind, given or bought", {{0, 1}, {4, 2}, {5, 3}, {8, 1}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(37.5, c.levels);
        double refund = 0;
        for (auto& [id, level] : c.levels)
            for (int l = 0; l <= level; ++l) refund += cost(id, l);
        const int writesBefore = writes();

        tapElement("shop_btnReset");
        EXPECT_DOUBLE_EQ(GV::coins, 37.5 + refund);
        EXPECT_EQ(text("ScreenShop_tf_moneyAll"), ShopLooks::coinsText(37.5 + refund));
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(level(i), 0) << i;
            EXPECT_EQ(frameOf("level_indicator" + n(i)), 0) << i;
            EXPECT_EQ(writtenLevel(i), 0) << i;
        }
        // The chosen spells stay; the record is out at once, even when nothing came back.
        EXPECT_EQ(GV::activeSpell1, "fire:random");
        EXPECT_EQ(GV::activeSpell2, "water:boom");
        EXPECT_EQ(GV::activeSpell3, "earth:replace");
        EXPECT_EQ(writes(), writesBefore + 1);
        EXPECT_EQ(writtenNumber("coins"), 37.5 + refund);

        // A second reset has nothing left to give.
        tapElement("shop_btnReset");
        EXPECT_DOUBLE_EQ(GV::coins, 37.5 + refund);
    }
}

TEST_F(SpellShopTest, ChoosingASpellMakesItTheActiveSpellOfItsKind) {
    open(0);
    struct Case {
        int spell, category;
        const char* activeBefore;
    };
    const Case cases[] = {{3, 1, "fire:random"}, {7, 2, "water:boom"}, {2, 3, "earth:replace"}};
    for (auto& c : cases) {
        SCOPED_TRACE(key(c.spell));
        helps.clear();
        auto& active = c.category == 1 ? GV::activeSpell1 : c.category == 2 ? GV::activeSpell2 : GV::activeSpell3;
        EXPECT_EQ(active, c.activeBefore);

        // A first tap chooses, at level 0 too, without help.
        tapElement("frame" + n(c.spell));
        EXPECT_TRUE(helps.empty());
        EXPECT_EQ(active, key(c.spell));
        EXPECT_EQ(writtenText("activeSpell" + n(c.category)), key(c.spell));
        EXPECT_EQ(frameOf("shopSpellIcon" + n(c.category)), c.spell);
        for (int i = c.category - 1; i < 9; i += 3)
            EXPECT_EQ(frameOf("frame" + n(i)), i == c.spell ? c.category - 1 : 3) << i;

        // A second tap on the chosen spell opens its help and keeps the choice.
        tapElement("frame" + n(c.spell));
        EXPECT_EQ(helps, std::vector<int>{c.spell});
        EXPECT_EQ(active, key(c.spell));

        // The help clip of the kind shows the help of the spell now active there.
        tapElement("shopSpellHelp" + n(c.category));
        EXPECT_EQ(helps, (std::vector<int>{c.spell, c.spell}));
    }
    // The other kinds kept their spells: the profile holds one spell of each kind, as the
    // battle will read it, and so does the next run.
    EXPECT_EQ(GV::activeSpell1, "water:random");
    EXPECT_EQ(GV::activeSpell2, "earth:boom");
    EXPECT_EQ(GV::activeSpell3, "fire:replace");
    runtime::Value saved = GV::saveCookie->get(kSlot);
    stop();
    ASSERT_TRUE(start(Build::Installed, {{kSlot, saved}}));
    GV::gamesettings = std::make_shared<GameSettings>();
    ASSERT_TRUE(GV::gamesettings->parseXML().ok);
    ASSERT_TRUE(SaveGame::instance().loadProfile(kSlot));
    EXPECT_EQ(GV::activeSpell1, "water:random");
    EXPECT_EQ(GV::activeSpell2, "earth:boom");
    EXPECT_EQ(GV::activeSpell3, "fire:replace");
}

TEST_F(SpellShopTest, TapsOnTextsAndIndicatorsReachTheSpellUnderThem) {
    open(0);
    tapElement("ScreenShop_tf_value3");
    EXPECT_EQ(GV::activeSpell1, "water:random");
    tapElement("level_indicator6");
    EXPECT_EQ(GV::activeSpell1, "earth:random");
    // A grey buy button lets the tap through to its spell as well.
    tapElement("buy1");
    EXPECT_EQ(GV::activeSpell2, "fire:boom");
    EXPECT_DOUBLE_EQ(GV::coins, 0);
    EXPECT_EQ(level(1), 0);
}

TEST_F(SpellShopTest, FastTapsNeverOverspendOrPassTheTop) {
    // Coins for two levels of fire rain and a little more: ten taps in one frame buy two.
    open(cost(0, 1) + cost(0, 2) + 10);
    tapsInOneFrame("buy0", 10);
    EXPECT_EQ(level(0), 2);
    EXPECT_DOUBLE_EQ(GV::coins, 10);
    EXPECT_EQ(writtenNumber("coins"), 10);
    EXPECT_EQ(writtenLevel(0), 2);
    EXPECT_EQ(look("buy0"), Look::Grey);

    // With coins to spare, ten taps in one frame stop at the top level.
    stop();
    open(1e6);
    tapsInOneFrame("buy8", 10);
    EXPECT_EQ(level(8), 3);
    EXPECT_DOUBLE_EQ(GV::coins, 1e6 - cost(8, 1) - cost(8, 2) - cost(8, 3));
    EXPECT_EQ(writtenLevel(8), 3);
    EXPECT_EQ(look("buy8"), Look::Grey);
    // Called straight, past the grey look, the handler still refuses.
    const double before = GV::coins;
    shop()->buyLevel(8);
    EXPECT_EQ(level(8), 3);
    EXPECT_DOUBLE_EQ(GV::coins, before);
}

TEST_F(SpellShopTest, APurchaseIsWrittenBeforeTheShopCanBeLeft) {
    open(cost(0, 1));
    // Buy and close in one frame: the record is out before the gate even starts.
    auto buy = bounds("buy0");
    auto close = bounds("shop_btnClose");
    for (auto& r : {buy, close}) {
        pointer(K::PointerDown, r.x + r.width / 2, r.y + r.height / 2);
        pointer(K::PointerUp, r.x + r.width / 2, r.y + r.height / 2);
    }
    frames(1);
    EXPECT_EQ(writtenLevel(0), 1);
    EXPECT_EQ(writtenNumber("coins"), 0);
    // Without the map in this program the way back is refused and the shop stays.
    frames(kSwitchFrames);
    if (!manager->getScreenMap()) {
        EXPECT_EQ(manager->getScreen(), manager->getScreenShop());
        EXPECT_TRUE(logged("ScreensManager.setScreen() no such screen"));
    } else {
        EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    }
}

// A store that runs a hook inside each write, as a slow disk would let input arrive meanwhile.
class HookedStore : public runtime::MemoryLocalStore {
public:
    using MemoryLocalStore::MemoryLocalStore;
    bool flush() override {
        EXPECT_FALSE(_inFlush) << "a write began inside a write";
        _inFlush = true;
        if (hook) hook();
        bool ok = MemoryLocalStore::flush();
        _inFlush = false;
        return ok;
    }
    std::function<void()> hook;

private:
    bool _inFlush = false;
};

TEST_F(SpellShopTest, TapsDuringASaveAreHandledAfterItEachWithItsOwnSave) {
    open(cost(3, 1) + cost(3, 2) + cost(3, 3) + 100);
    // Move the save store onto one that lets taps in while it writes.
    auto store = std::make_shared<HookedStore>("Vardemont");
    store->data() = saveStore()->data();
    runtime::setStoreOpener([store](const std::string&) { return store; });
    GV::saveCookie = std::make_shared<Cookie>("Vardemont");

    const auto buy = bounds("buy3");
    int hooked = 0;
    std::vector<double> coinsWritten;
    store->hook = [&] {
        coinsWritten.push_back(GV::coins);
        // Each of the first writes lets two more taps on the same button in.
        if (++hooked > 3) return;
        for (int i = 0; i < 2; ++i) {
            pointer(K::PointerDown, buy.x + buy.width / 2, buy.y + buy.height / 2);
            pointer(K::PointerUp, buy.x + buy.width / 2, buy.y + buy.height / 2);
        }
    };
    tapElement("buy3");
    frames(5);
    // Water rain went to the top and no further; the four taps on the grey button went through
    // to the spell itself, which the first chose and the others asked for its help.
    EXPECT_EQ(level(3), 3);
    EXPECT_DOUBLE_EQ(GV::coins, 100);
    EXPECT_EQ(GV::activeSpell1, "water:random");
    EXPECT_EQ(helps, (std::vector<int>{3, 3, 3}));
    // Every write saw the coins of its own tap, never below 0; the store holds what the game holds.
    ASSERT_GE(coinsWritten.size(), 3u);
    EXPECT_DOUBLE_EQ(coinsWritten[0], cost(3, 2) + cost(3, 3) + 100);
    EXPECT_DOUBLE_EQ(coinsWritten[1], cost(3, 3) + 100);
    EXPECT_DOUBLE_EQ(coinsWritten[2], 100);
    for (double c : coinsWritten) EXPECT_GE(c, 0);
    EXPECT_EQ(writtenNumber("coins"), 100);
    EXPECT_EQ(writtenLevel(3), 3);
    EXPECT_EQ(writtenText("activeSpell1"), "water:random");
}

TEST_F(SpellShopTest, ARefusedWriteKeepsThePurchaseInPlayAndTheLastGoodCopy) {
    open(cost(0, 1));
    saveStore()->setRefuseWrites(true);
    tapElement("buy0");
    EXPECT_EQ(level(0), 1);
    EXPECT_DOUBLE_EQ(GV::coins, 0);
    EXPECT_EQ(writtenLevel(0), 0);
    EXPECT_EQ(writtenNumber("coins"), 0);  // the new profile's record
    EXPECT_TRUE(logged("the store refused the write"));
    // The shop goes on; the next save writes everything.
    saveStore()->setRefuseWrites(false);
    tapElement("frame3");
    EXPECT_EQ(writtenLevel(0), 1);
    EXPECT_EQ(writtenText("activeSpell1"), "water:random");
}

TEST_F(SpellShopTest, AShopFromAHandEditedSave) {
    runtime::Map levels;
    levels["fire:random"] = runtime::Value(7.0);    // past the top: clamped
    levels["water:boom"] = runtime::Value(1.5);     // a fraction: cut
    levels["bogus:spell"] = runtime::Value(2.0);    // no such spell: skipped
    levels["earth:replace"] = runtime::Value("x");  // no number: kept as it was
    runtime::Record slot;
    slot.set("classPlayerId", "Human");
    slot.set("coins", 1234.9);
    slot.set("activeSpell1", "water:boom");  // a boom spell in the random slot
    slot.set("activeSpell3", "earth:replace");
    slot.set("spellLevels", std::move(levels));
    ASSERT_TRUE(start(Build::Installed, {{kSlot, runtime::Value(std::move(slot))}}));
    GV::gamesettings = std::make_shared<GameSettings>();
    ASSERT_TRUE(GV::gamesettings->parseXML().ok);
    GV::activeSlot = kSlot;
    ASSERT_TRUE(SaveGame::instance().loadProfile(kSlot));
    shop()->setSpellHelp([this](int id) { helps.push_back(id); });
    show(manager->getScreenShop());

    EXPECT_EQ(text("ScreenShop_tf_moneyAll"), "1234");
    EXPECT_EQ(frameOf("level_indicator0"), 3);
    EXPECT_EQ(look("buy0"), Look::Grey);
    EXPECT_EQ(frameOf("level_indicator4"), 1);
    EXPECT_EQ(frameOf("level_indicator8"), 0);
    // Slots without a usable spell take the side's default of their kind.
    EXPECT_EQ(GV::activeSpell1, "fire:random");
    EXPECT_EQ(GV::activeSpell2, "water:boom");
    EXPECT_EQ(GV::activeSpell3, "earth:replace");
    EXPECT_EQ(frameOf("shopSpellIcon1"), 0);
    EXPECT_EQ(frameOf("shopSpellIcon2"), 4);
    EXPECT_TRUE(logged("ScreenShop.initSpellIcons() active spell 1"));

    // It plays on as any other profile, and what it writes is sound.
    tapElement("buy4");
    EXPECT_EQ(level(4), 2);
    EXPECT_DOUBLE_EQ(GV::coins, 1234.9 - cost(4, 2));
    EXPECT_EQ(writtenLevel(0), 3);
    EXPECT_EQ(writtenText("activeSpell1"), "fire:random");
    EXPECT_EQ(writtenText("activeSpell2"), "water:boom");
    tapElement("shop_btnReset");
    EXPECT_DOUBLE_EQ(GV::coins, 1234.9 - cost(4, 2) + cost(0, 1) + cost(0, 2) + cost(0, 3) + cost(4, 1) + cost(4, 2));
}

TEST_F(SpellShopTest, LeavingLetsGoOfTheVisitAndComingBackBuildsItAnew) {
    open(cost(0, 1));
    auto first = find("buy0");
    shop()->remove();  // as the manager does once the layer is gone
    EXPECT_TRUE(first->disposed());
    // Handlers called with nothing on show change the profile and save, and do not crash.
    shop()->buyLevel(0);
    EXPECT_EQ(level(0), 1);
    EXPECT_EQ(writtenLevel(0), 1);
    shop()->selectSpell(3);
    shop()->showHelpSpell(1);
    EXPECT_EQ(helps, std::vector<int>{3});
    manager->setScreen(manager->getScreenShop());  // a visit again, on the same object
    frames(kSwitchFrames);
    EXPECT_NE(find("buy0"), first);
    EXPECT_EQ(frameOf("level_indicator0"), 1);
    EXPECT_EQ(frameOf("shopSpellIcon1"), 3);
    // Without a help of its own the shop opens the popup layer's spell help on the spell's page.
    shop()->setSpellHelp(nullptr);
    shop()->showHelpSpell(2);
    auto page = std::dynamic_pointer_cast<CustomClip>(POPUP::instance().control("help_spell_images"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentFrame(), 4);
    POPUP::instance().remove();
}

}  // namespace
