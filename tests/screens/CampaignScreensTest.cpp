// The save slots, the side selection and the level map on the real factory, layout, atlases and
// rules: what each shows for the profiles in the store, the taps that lead between them, and
// what reaches the store.
#include "CampaignTestEnv.h"

#include "proxy/SpellProxy.h"

namespace {

using namespace screens_test;
using runtime::Record;
using runtime::Value;

class CampaignScreensTest : public CampaignTest {
public:
    // The map for a profile that reached `level` with `coins`, entered from the main menu.
    void showMap(int level, double coins, std::map<std::string, int> spellLevels = {}, int medalLevel = 0) {
        // The profile is filled in before the map is entered, because the map draws its levels and
        // alerts from these GV values on the way in.
        GV::activeSlot = "AssetSlot1";
        GV::playerClassID = "Human";
        GV::clearProfile();
        GV::totalLevel = level;
        GV::coins = coins;
        // Spells not named here keep the level clearProfile() left them.
        for (auto& [key, l] : spellLevels) GV::dicPlayerSpellLevel[key] = l;
        // All six medals get the same level. The alert test passes 4 for medals that have nothing
        // left to buy.
        GV::medalAttackLevel = GV::medalBlockLevel = GV::medalFireLevel = GV::medalWaterLevel = GV::medalEarthLevel =
            medalLevel;
        GV::medalVampireLevel = medalLevel;
        goTo(manager->getScreenMap());
        // A failed ASSERT leaves this function and not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_EQ(manager->getScreen(), manager->getScreenMap());
    }
};

TEST_F(CampaignScreensTest, MapShowsWonNextAndLockedLevelsWithTheFingerOnTheNext) {
    ASSERT_TRUE(begin(Build::Installed));
    // A new profile, one in the middle, and 23, which means that all 22 levels are won and there
    // is no next one.
    for (int reached : {1, 5, 23}) {
        SCOPED_TRACE(reached);
        showMap(reached, 0);
        auto m = map();
        for (int i = 1; i <= 22; ++i) {
            auto c = m->levelClip(i);
            ASSERT_TRUE(c) << i;
            EXPECT_EQ(c->name(), std::to_string(i));
            // Frame 1 is a won level, 2 the next one and 0 a locked one. With 5 reached, levels 1
            // to 4 show frame 1, level 5 shows frame 2 and the rest show 0. With 23 every level
            // shows frame 1.
            EXPECT_EQ(c->currentFrame(), i < reached ? 1 : i == reached ? 2 : 0) << i;
            // Locked levels have no handler at all, which is why a tap on them does nothing.
            EXPECT_EQ(static_cast<bool>(c->func()), i <= reached) << i;
        }
        auto finger = m->finger();
        // With nothing left to win the finger is not made at all, so it is looked for on the
        // screen as well as asked of the map.
        if (reached > 22) {
            EXPECT_FALSE(finger);
            EXPECT_FALSE(find("AssetFinger"));
        } else {
            ASSERT_TRUE(finger);
            auto level = m->levelClip(reached);
            // Stands on top of the level button, above everything, and points (moves).
            EXPECT_EQ(finger->x(), level->x());
            EXPECT_EQ(finger->y(), level->y() - finger->height());
            EXPECT_EQ(manager->container()->getChildIndex(finger.get()), manager->container()->numChildren() - 1);
            int before = finger->currentFrame();
            frames(6);
            EXPECT_NE(finger->currentFrame(), before);
        }
        // Leaves the map, so that the next round builds it again from the new profile.
        goTo(manager->getScreenMainMenu());
    }
    EXPECT_FALSE(logged("initScreen of"));
}

TEST_F(CampaignScreensTest, LockedLevelsIgnoreTapsAndAChosenLevelIsSavedBeforeTheBattle) {
    ASSERT_TRUE(begin(Build::Installed));
    showMap(5, 0);
    const int writes = store().writes();
    // Level 6 is the first locked one when 5 is reached, right next to the level that can be
    // played.
    auto locked = map()->levelClip(6)->getBounds(nullptr);
    tap(locked.x + locked.width / 2, locked.y + locked.height / 2);
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_EQ(store().writes(), writes);

    auto won = map()->levelClip(3)->getBounds(nullptr);
    tap(won.x + won.width / 2, won.y + won.height / 2);
    // Checked before any frames run: the choice and its save belong to the tap itself, not to the
    // end of the screen switch.
    EXPECT_EQ(GV::currentLevel, 3);
    EXPECT_EQ(store().writes(), writes + 1);
    // Choosing the won level 3 does not lower the level reached.
    EXPECT_EQ(storedNumber("AssetSlot1", "total_level"), 5);
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), battle);
    EXPECT_EQ(battle->calls, (std::vector<std::string>{"initScreen"}));
}

TEST_F(CampaignScreensTest, WithoutABattleScreenALevelTapLeavesTheMapUp) {
    ASSERT_TRUE(begin(Build::Installed));
    // Takes the battle away from the manager, so the switch that a level tap asks for has no
    // target.
    manager->setScreenGame(nullptr);
    showMap(2, 0);
    auto next = map()->levelClip(2)->getBounds(nullptr);
    tap(next.x + next.width / 2, next.y + next.height / 2);
    frames(kSwitchFrames);
    // The level is chosen although the switch fails, and the map stays the current screen and goes
    // on working, as the shop buttons below show.
    EXPECT_EQ(GV::currentLevel, 2);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_TRUE(logged("ScreensManager.setScreen() no such screen"));
    // The shop buttons open the shops, whose close buttons lead back.
    press("ButtonShop");
    EXPECT_EQ(manager->getScreen(), manager->getScreenShop());
    press("shop_btnClose");
    press("ButtonMedals");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMedals());
    press("medal_btnClose");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    press("MapButtonExit");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());
}

TEST_F(CampaignScreensTest, AlertsShowAndMoveOnlyWhenAnUpgradeIsAffordable) {
    ASSERT_TRUE(begin(Build::Installed));
    std::map<std::string, int> allSpellsTop;
    // Puts all nine spells at level 3, where there is no next level to buy.
    for (int id = 0; id < 9; ++id) allSpellsTop[*SpellProxy::instance().getNameSpellByID(id)] = 3;
    struct Case {
        const char* name;
        double coins;
        std::map<std::string, int> spells;
        int medalLevel;
        bool shop, medals;
    };
    // The cheapest next spell level costs 550, the cheapest next medal level 500.
    const Case cases[] = {
        {"nothing affordable", 499, {}, 0, false, false},
        {"a medal only", 500, {}, 0, false, true},
        {"a spell, the medals all done", 550, {}, 4, true, false},
        {"the spells all done, a medal", 5000, allSpellsTop, 0, false, true},
        {"both", 5000, {}, 0, true, true},
        {"everything done", 1e6, allSpellsTop, 4, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        showMap(2, c.coins, c.spells, c.medalLevel);
        auto shop = clip("AlertShop"), medals = clip("AlertMedals");
        ASSERT_TRUE(shop && medals);
        // An alert that does not apply is still on the screen, but fully transparent. That is why
        // both clips must exist in every case.
        EXPECT_EQ(shop->alpha(), c.shop ? 1 : 0);
        EXPECT_EQ(medals->alpha(), c.medals ? 1 : 0);
        // A hidden alert is not on the juggler either, so it does not animate unseen.
        EXPECT_EQ(display->juggler()->contains(shop.get()), c.shop);
        EXPECT_EQ(display->juggler()->contains(medals.get()), c.medals);
        goTo(manager->getScreenMainMenu());
    }
}

TEST_F(CampaignScreensTest, LeavingTheMapTakesOffTheClockOnlyWhatTheMapPutThere) {
    ASSERT_TRUE(begin(Build::Installed));
    auto& clock = *display->juggler();
    // Someone else's animation that runs across the switch.
    auto other = gyrfal::DelayedCall::create([] {}, 100);
    // Added before the count below is taken, so it belongs to what must still be there after the
    // map has gone. Its delay of 100 seconds outlasts the switch.
    clock.add(other);
    const auto before = clock.numObjects();
    // With 5000 coins both alerts move, and with level 4 reached the finger does too, so the map
    // has animations to take off.
    showMap(4, 5000);
    // These pointers keep the objects alive after the map is left, so the clock and disposed() can
    // still be asked about them.
    auto finger = map()->finger();
    auto alert = clip("AlertShop");
    ASSERT_TRUE(finger && alert);
    EXPECT_TRUE(clock.contains(finger.get()));
    goTo(manager->getScreenMainMenu());
    EXPECT_FALSE(clock.contains(finger.get()));
    EXPECT_FALSE(clock.contains(alert.get()));
    EXPECT_TRUE(clock.contains(other.get()));
    // The equal count also covers animations the map may have added besides the finger and the
    // shop's alert.
    EXPECT_EQ(clock.numObjects(), before);
    EXPECT_TRUE(finger->disposed());
}

// -------------------------------------------------------------------------- save slots

TEST_F(CampaignScreensTest, SlotsShowWhatTheStoreHoldsEvenHandEdited) {
    Record partial;  // hand-edited: no coins, no side, no lists
    partial.set("total_level", 7);
    // The slots are filled so that a value carried over from the one before would show: slot 2 has
    // 0 coins after slot 1's 1250, and slot 3 has no coins stored.
    ASSERT_TRUE(begin(Build::Installed, {{"AssetSlot1", slotRecord("Elf", 4, 1250)},
                                         {"AssetSlot2", slotRecord("Ork", 1, 0)},
                                         {"AssetSlot3", partial}}));
    press("AssetButtonNewgameBig");
    ASSERT_EQ(manager->getScreen(), manager->getScreenSlot());
    EXPECT_EQ(text("ScreenSlot_tf_level_value1"), "LEVEL 4");
    EXPECT_EQ(text("ScreenSlot_tf_money_value1"), "1250");
    // The portrait's frame follows the side: 0 for Human, 1 for Ork and 2 for Elf. Slot 3 has no
    // side stored and shows frame 0.
    EXPECT_EQ(clip("PlacePortraitSlot1")->currentFrame(), 2);
    EXPECT_EQ(text("ScreenSlot_tf_money_value2"), "0") << "0 coins, not the slot before";
    EXPECT_EQ(clip("PlacePortraitSlot2")->currentFrame(), 1);
    EXPECT_EQ(text("ScreenSlot_tf_level_value3"), "LEVEL 7");
    EXPECT_EQ(text("ScreenSlot_tf_money_value3"), "0") << "no coins stored, none shown from another slot";
    EXPECT_EQ(clip("PlacePortraitSlot3")->currentFrame(), 0);
    for (int n = 1; n <= 3; ++n) {
        // Frame 1 is a slot in use and frame 0 an empty one. A record with just a level in it
        // counts as in use.
        EXPECT_EQ(clip("AssetSlot" + std::to_string(n))->currentFrame(), 1);
        EXPECT_TRUE(find("AssetButtonDeleteSlot" + std::to_string(n)));
        EXPECT_FALSE(find("ScreenSlot_tf_empty" + std::to_string(n)));
        auto portrait = find("PlacePortraitSlot" + std::to_string(n))->getBounds(nullptr);
        EXPECT_EQ(portrait.width, 238);
        EXPECT_EQ(portrait.height, 172);
        // Beneath its slot, which takes the taps over it.
        EXPECT_LT(manager->container()->getChildIndex(find("PlacePortraitSlot" + std::to_string(n)).get()),
                  manager->container()->getChildIndex(find("AssetSlot" + std::to_string(n)).get()));
    }
    // The slot screen only reads.
    EXPECT_EQ(storedSlot("AssetSlot3")->find("coins"), nullptr);
}

TEST_F(CampaignScreensTest, EmptySlotsLeadToSideSelectionAndAStoredOneToItsMap) {
    ASSERT_TRUE(begin(Build::Installed, {{"AssetSlot2", slotRecord("Ork", 6, 300, {900, 800})},
                                         {"AssetSlot3", Value("not a slot")}}));
    press("AssetButtonNewgameBig");
    // Slot 3 holds a text instead of a record, and it is offered as a new game just like slot 1,
    // which holds nothing.
    EXPECT_EQ(text("ScreenSlot_tf_empty1"), "NEW GAME");
    EXPECT_EQ(text("ScreenSlot_tf_empty3"), "NEW GAME");
    EXPECT_EQ(clip("AssetSlot1")->currentFrame(), 0);
    EXPECT_FALSE(find("AssetButtonDeleteSlot1"));

    // A tap over the level text reaches the slot beneath it.
    press("ScreenSlot_tf_level_value2");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_EQ(GV::activeSlot, "AssetSlot2");
    EXPECT_EQ(GV::totalLevel, 6);
    EXPECT_EQ(GV::playerClassID, "Ork");
    // Entry 1 is level 2, so the stored list {900, 800} arrived in order.
    EXPECT_EQ(GV::arrScore[1], 800);
    EXPECT_EQ(map()->levelClip(6)->currentFrame(), 2);

    for (const char* slot : {"ScreenSlot_tf_empty1", "ScreenSlot_tf_empty3"}) {
        goTo(manager->getScreenSlot());
        press(slot);
        EXPECT_EQ(manager->getScreen(), manager->getScreenSelectClass()) << slot;
        press("SlotBtnExit");
        EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());
    }
    // The tap on an empty slot already makes it the active one, even though the player turned
    // back. No profile is stored for it until a side is chosen.
    EXPECT_EQ(GV::activeSlot, "AssetSlot3");
    EXPECT_FALSE(storedSlot("AssetSlot1"));
    EXPECT_FALSE(storedSlot("AssetSlot3"));
}

TEST_F(CampaignScreensTest, DeleteNeedsTwoTapsAndArmingIsLostOnLeaving) {
    ASSERT_TRUE(begin(Build::Installed, {{"AssetSlot1", slotRecord("Human", 3, 10)},
                                         {"AssetSlot2", slotRecord("Elf", 9, 20)}}));
    goTo(manager->getScreenSlot());
    const int writes = store().writes();

    // The first tap arms the button, which shows as frame 1, and deletes nothing. Each slot is
    // armed on its own, so the second button stays at 0.
    tapElement("AssetButtonDeleteSlot1");
    EXPECT_EQ(clip("AssetButtonDeleteSlot1")->currentFrame(), 1);
    EXPECT_EQ(clip("AssetButtonDeleteSlot2")->currentFrame(), 0);
    EXPECT_TRUE(storedSlot("AssetSlot1"));
    EXPECT_EQ(store().writes(), writes);

    // Leaving drops the arming; the record is still there.
    goTo(manager->getScreenMainMenu());
    goTo(manager->getScreenSlot());
    EXPECT_EQ(clip("AssetButtonDeleteSlot1")->currentFrame(), 0);
    // Had the arming outlived the visit to the main menu, this single tap would delete the record.
    tapElement("AssetButtonDeleteSlot1");
    EXPECT_TRUE(storedSlot("AssetSlot1"));

    // The armed slot still opens.
    GV::activeSlot.reset();
    press("AssetSlot1");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_EQ(GV::activeSlot, "AssetSlot1");

    goTo(manager->getScreenSlot());
    // GV holds slot 1's profile at this point. Deleting slot 2 must leave it as it is.
    const auto profileBefore = SaveGame::instance().makeProfileRecord();
    tapElement("AssetButtonDeleteSlot2");
    tapElement("AssetButtonDeleteSlot2");
    EXPECT_FALSE(storedSlot("AssetSlot2"));
    EXPECT_TRUE(storedSlot("AssetSlot1"));
    // The screen is brought up to date in place: the slot loses its button, portrait and values
    // and shows the new game text without being entered again.
    EXPECT_FALSE(find("AssetButtonDeleteSlot2"));
    EXPECT_FALSE(find("PlacePortraitSlot2"));
    EXPECT_FALSE(find("ScreenSlot_tf_money_value2"));
    EXPECT_FALSE(find("ScreenSlot_tf_level_value2"));
    EXPECT_EQ(text("ScreenSlot_tf_empty2"), "NEW GAME");
    EXPECT_EQ(clip("AssetSlot2")->currentFrame(), 0);
    EXPECT_EQ(GV::activeSlot, "AssetSlot1") << "GV is not touched";
    EXPECT_EQ(SaveGame::instance().makeProfileRecord().find("total_level")->integer(),
              profileBefore.find("total_level")->integer());

    // The deleted slot now behaves like one that was never used.
    press("AssetSlot2");
    EXPECT_EQ(manager->getScreen(), manager->getScreenSelectClass());
}

// -------------------------------------------------------------------------- side selection

TEST_F(CampaignScreensTest, SidesShowTheirPortraitsNamesAndBars) {
    ASSERT_TRUE(begin(Build::Installed));
    goTo(manager->getScreenSelectClass());
    // The order on the screen. Elements are numbered 1 to 3 in this order, and the portrait's
    // frame is one less.
    const char* sides[] = {"Human", "Ork", "Elf"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(sides[n - 1]);
        auto portrait = clip(sides[n - 1]);
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->currentFrame(), n - 1);
        std::string upper = sides[n - 1];
        // toupper() is undefined for negative values, which a plain char may hold, hence the cast
        // to unsigned char first.
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(text("ScreenClass_tf_avatar" + std::to_string(n)), upper);
        auto& rules = *GV::gamesettings;
        // The bars show the rule values directly as their horizontal scale, so a life of 0.5 is a
        // bar of half length.
        EXPECT_FLOAT_EQ(find("AssetLifeLineLeft" + std::to_string(n))->scaleX(),
                        rules.getPropertyPlayerByID(sides[n - 1], "life"));
        EXPECT_FLOAT_EQ(find("AssetDefenseLineLeft" + std::to_string(n))->scaleX(),
                        rules.getPropertyPlayerByID(sides[n - 1], "defence"));
        EXPECT_FLOAT_EQ(find("AssetAttackLineLeft" + std::to_string(n))->scaleX(),
                        rules.getPropertyPlayerByID(sides[n - 1], "attack"));
    }
    // A fixed number next to the comparisons above, which would also pass if the rules and the
    // bars were wrong in the same way.
    EXPECT_FLOAT_EQ(find("AssetLifeLineLeft1")->scaleX(), 0.5f);
}

TEST_F(CampaignScreensTest, ANewProfileIsTheSidesOwnAndLeavesTheOtherSlotsUntouched) {
    // Slot 1 gets values unlike those of a new profile, with scores, finish counts, a spell at
    // level 3 and a medal at 4. Since the slot screen reads them into GV, any that were not reset
    // would turn up in slot 2.
    auto other = slotRecord("Human", 12, 4321, {700, 650, 600}, {2, 1, 3});
    other.record()->set("activeSpell1", "water:random");
    other.record()->set("spellLevels", runtime::Map{{"water:random", Value(3)}, {"fire:boom", Value(2)}});
    other.record()->set("medalFireLevel", 4);
    ASSERT_TRUE(begin(Build::Installed, {{"AssetSlot1", other}}));
    // A copy, because it is compared with the record after the store has been written again.
    const Record otherBefore = *storedSlot("AssetSlot1");
    press("AssetButtonNewgameBig");
    // The screen read slot 1 into GV; slot 2 is empty.
    EXPECT_EQ(GV::coins, 4321);
    press("ScreenSlot_tf_empty2");
    ASSERT_EQ(manager->getScreen(), manager->getScreenSelectClass());
    const int writes = store().writes();
    // The third frame is the Elf's.
    press("FrameAvatar3");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());
    EXPECT_EQ(store().writes(), writes + 2) << "the reset's save, then the whole profile";

    auto fresh = *storedSlot("AssetSlot2");
    auto& rules = *GV::gamesettings;
    EXPECT_EQ(*fresh.find("classPlayerId")->text(), "Elf");
    EXPECT_EQ(*fresh.find("total_level")->integer(), 1);
    EXPECT_EQ(*fresh.find("coins")->number(), rules.getPropertyPlayerByID("Elf", "coins"));
    // The stored names count from 1 and the rules from 0, so activeSpell1 is the side's default
    // spell 0.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(*fresh.find("activeSpell" + std::to_string(n + 1))->text(), *rules.getSpellPlayerActive("Elf", n));
    for (auto [field, medal] : {std::pair{"medalAttackLevel", "attack"}, {"medalFireLevel", "fire"},
                                {"medalVampireLevel", "vampire"}})
        EXPECT_EQ(*fresh.find(field)->number(), rules.getMedalPlayerLevel("Elf", medal)) << field;
    EXPECT_FALSE(*fresh.find("helpShopOn")->flag());
    // Only the side's default spells keep a start level; every other spell is 0.
    const auto* levels = fresh.find("spellLevels");
    // The levels may come back as a map or as a record, and both forms are read below.
    ASSERT_TRUE(levels && (levels->map() || levels->record()));
    std::vector<std::string> defaults;
    for (int n = 0; n < 3; ++n) defaults.push_back(*rules.getSpellPlayerActive("Elf", n));
    for (int id = 0; id < 9; ++id) {
        auto key = *SpellProxy::instance().getNameSpellByID(id);
        auto parts = SpellProxy::instance().getParseSpellInfo(key);
        const Value* v = levels->map() ? &levels->map()->at(key) : levels->record()->find(key);
        ASSERT_TRUE(v) << key;
        // For example, slot 1 has water:random at level 3. In the new profile it is 0 unless it is
        // one of the Elf's defaults, and then it has the level from the rules.
        const bool isDefault = std::find(defaults.begin(), defaults.end(), key) != defaults.end();
        EXPECT_EQ(*v->number(), isDefault ? rules.getSpellPlayerLevel("Elf", parts[0], parts[1]) : 0) << key;
    }
    for (const char* list : {"dicScore", "dicWalkthrough"}) {
        ASSERT_EQ(fresh.find(list)->list()->size(), 22u);
        for (auto& v : *fresh.find(list)->list()) EXPECT_EQ(*v.number(), 0) << list;
    }
    EXPECT_EQ(*storedSlot("AssetSlot1"), otherBefore);

    // Progress in the new slot stays there.
    GV::arrScore[0] = 999;
    SaveGame::instance().saveProfile();
    EXPECT_EQ(*storedSlot("AssetSlot1"), otherBefore);
}

TEST_F(CampaignScreensTest, OnlyTheDefaultSpellsTakeTheSidesStartLevels) {
    // Human rules whose record lists a level for a spell that is not a default one, one for a
    // default spell, and none for the default "earth:replace".
    std::string players(*runtime::embeddedFile("rules/players.xml"));
    const auto human = players.find("<id>Human</id>");
    // Replaces a piece of the Human record. The search goes from the Human id to the magic's id
    // and from there to the text, so an equal entry of another side or magic before it is passed
    // over. If any of the three is not found, the position ends up as npos and the ASSERT reports
    // it.
    auto set = [&](const char* magic, const std::string& from, const std::string& to) {
        auto at = players.find(from, players.find(std::string("<id>") + magic + "</id>", human));
        ASSERT_NE(at, std::string::npos) << magic << " " << from;
        players.replace(at, from.size(), to);
    };
    set("fire", "<spell><id>boom</id><level>0</level></spell>", "<spell><id>boom</id><level>2</level></spell>");
    set("water", "<spell><id>boom</id><level>0</level></spell>", "<spell><id>boom</id><level>1</level></spell>");
    set("earth", "<spell><id>replace</id><level>0</level></spell>", "<spell><id>super_mana</id><level>3</level></spell>");
    // Set before begin(), so the rules are loaded from the changed text.
    embeddedOverrides["rules/players.xml"] = players;
    ASSERT_TRUE(begin(Build::Installed));
    // Makes sure the changed rules are in use. Otherwise the 0 for fire:boom below would prove
    // nothing.
    ASSERT_EQ(GV::gamesettings->getSpellPlayerLevel("Human", "fire", "boom"), 2);

    GV::activeSlot = "AssetSlot3";
    GV::playerClassID = "Human";
    // Called directly, with the slot and side set by hand, so no avatar is pressed here.
    manager->getScreenSelectClass()->play();
    EXPECT_EQ(GV::activeSpell2, "water:boom");
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:boom"], 0) << "not a default spell";
    EXPECT_EQ(GV::dicPlayerSpellLevel["water:boom"], 1) << "a default spell's start level";
    EXPECT_EQ(GV::dicPlayerSpellLevel["earth:replace"], 0) << "a default spell the record does not list";
    // Each of the nine spells has an entry, including those at level 0.
    EXPECT_EQ(GV::dicPlayerSpellLevel.size(), 9u);
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMap());

    // Without a side no profile is made.
    GV::activeSlot = "AssetSlot2";
    // The slot is set but the side is not, so play() has nothing to build a profile from and
    // stores none.
    GV::playerClassID.reset();
    manager->getScreenSelectClass()->play();
    EXPECT_FALSE(storedSlot("AssetSlot2"));
}

TEST_F(CampaignScreensTest, LeavingSideSelectionWritesNothing) {
    ASSERT_TRUE(begin(Build::Installed));
    press("AssetButtonNewgameBig");
    press("ScreenSlot_tf_empty1");
    ASSERT_EQ(manager->getScreen(), manager->getScreenSelectClass());
    // Counted after the empty slot was chosen, so what is measured is the way back alone.
    const int writes = store().writes();
    press("SlotBtnExit");
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());
    EXPECT_EQ(store().writes(), writes);
    press("AssetButtonNewgameBig");
    // The slot is still offered as a new game, so the visit to side selection has left no trace in
    // the store.
    EXPECT_EQ(text("ScreenSlot_tf_empty1"), "NEW GAME");
}

}  // namespace
