// Save slots: the round trip, records missing fields, hand-edited records, refused writes and
// the new-profile reset; and the storage wrapper beneath them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameTestEnv.h"
#include "runtime/FileLocalStore.h"
#include "saves/SaveGame.h"
#include "saves/SoundVolumes.h"

namespace {

using runtime::List;
using runtime::Map;
using runtime::Record;
using runtime::Value;

// The tests move a profile along one path: GV's shared values go through saveProfile into the
// cookie object and its store, and loadProfile brings them back into GV. Some tests put hand-made
// values into the cookie instead, so that loading meets wrong types, wrong ranges and missing
// fields. The set-up opens a fresh in-memory store before each test, and the tests then compare GV
// with what the store holds. The disk tests put a file store in its place and must take it out
// again at the end. The second fixture works on Cookie alone, without SaveGame.
class SaveSlots : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        parseShippedRules();
        // The fixture only points at the store and does not own it. Tests use it to see what was
        // really written, apart from what the cookie holds in memory.
        store = &openSaveStore();
    }
    // A played profile: Ork on level 4 with some upgrades.
    void playedProfile() {
        // Most values here differ from those a reset leaves, so a load that skips a field shows up
        // as a wrong value. The spell endings match their slots: random in slot 1, boom in slot 2,
        // replace in slot 3.
        GV::activeSlot = "AssetSlot1";
        GV::playerClassID = "Ork";
        GV::totalLevel = 4;
        GV::coins = 1234.5;
        GV::activeSpell1 = "earth:random";
        GV::activeSpell2 = "fire:boom";
        GV::activeSpell3 = "water:replace";
        GV::medalAttackLevel = 2;
        GV::medalBlockLevel = 1;
        GV::medalEarthLevel = 0;
        GV::medalFireLevel = 3;
        GV::medalWaterLevel = 4;
        GV::medalVampireLevel = 1;
        GV::dicPlayerSpellLevel = {{"fire:random", 0}, {"fire:boom", 2}, {"earth:random", 3}};
        // The lists have 22 entries, the length loading fits them to, so a plain round trip
        // changes neither of them.
        GV::arrScore.assign(22, 0.0);
        GV::arrScore[0] = 425;
        GV::arrScore[2] = 300;
        GV::arrWalkthrough.assign(22, 0.0);
        GV::arrWalkthrough[0] = 1;
        GV::arrWalkthrough[2] = 3;
    }
    // Entries lie under "cookie" with "key_" before the slot name. The lookups are dereferenced
    // without a check, so the slot must have been written as a record first. The result refers
    // into the store, so a test that needs the old state after another save takes a copy.
    const Record& storedSlot(const std::string& key) {
        return *store->stored().find("cookie")->record()->find("key_" + key)->record();
    }
    // Goes around saveProfile, so a slot can be given a value of a shape the game would not write.
    void storeSlot(const std::string& key, Value v) { GV::saveCookie->put(key, std::move(v)); }

    // Null until SetUp runs; the test framework builds a new fixture object for each test.
    runtime::MemoryLocalStore* store = nullptr;
    // Made after the set-up's reset, so never one from before it.
    static SaveGame& saves() { return SaveGame::instance(); }
};

TEST_F(SaveSlots, ProfileComesBackAsItWasSaved) {
    playedProfile();
    saves().saveProfile();
    const Record& r = storedSlot("AssetSlot1");
    const char* order[] = {"total_level",   "classPlayerId",   "life_level",      "defense_level",     "helpShopOn",
                           "helpFeaturesOn", "coins",          "scorePlayer",     "activeSpell1",      "activeSpell2",
                           "activeSpell3",  "medalAttackLevel", "medalBlockLevel", "medalEarthLevel",  "medalFireLevel",
                           "medalWaterLevel", "medalVampireLevel", "lastDate",     "spellLevels",       "dicScore",
                           "dicWalkthrough", "arrShop"};
    // The size is asserted before the loop, because the loop indexes order by the record's own
    // size.
    ASSERT_EQ(r.size(), std::size(order));
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r.fields()[i].first, order[i]);
    // The number kinds are part of the format: levels are stored as integers, while coins are real
    // and can carry the half in 1234.5.
    EXPECT_TRUE(r.find("total_level")->isInteger());
    EXPECT_TRUE(r.find("coins")->isReal());
    EXPECT_TRUE(r.find("medalVampireLevel")->isInteger());
    EXPECT_TRUE(r.find("spellLevels")->isMap());
    // The exact text holds only because the clock is fixed for the test. Minutes get no leading
    // zero, so 9:07 reads "9:7".
    EXPECT_EQ(*r.find("lastDate")->text(), "5 Mar 2000  9:7");

    // Another slot drawn in between, then the first one loaded again.
    auto saved = GV::arrScore;
    // The slot has to change before resetGameSettings, which itself saves into the active slot.
    // With AssetSlot1 still active, the reset would overwrite the very record that is loaded next.
    GV::activeSlot = "AssetSlot2";
    GV::playerClassID = "Elf";
    GV::resetGameSettings();
    ASSERT_TRUE(saves().loadProfile("AssetSlot1"));
    EXPECT_EQ(GV::playerClassID, "Ork");
    EXPECT_EQ(GV::totalLevel, 4);
    EXPECT_EQ(GV::coins, 1234.5);
    EXPECT_EQ(GV::activeSpell2, "fire:boom");
    EXPECT_EQ(GV::medalFireLevel, 3);
    EXPECT_EQ(GV::medalWaterLevel, 4);
    EXPECT_EQ(GV::medalVampireLevel, 1);
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:boom"], 2);
    EXPECT_EQ(GV::dicPlayerSpellLevel["earth:random"], 3);
    EXPECT_EQ(GV::arrScore, saved);
    EXPECT_EQ(GV::arrWalkthrough[2], 3);
    EXPECT_EQ(GV::lastSave, "5 Mar 2000  9:7");
    EXPECT_EQ(GV::activeSlot, "AssetSlot2") << "loading does not choose the slot";
}

TEST_F(SaveSlots, SavingCopiesTheListsAndASecondSaveReplacesTheFirst) {
    playedProfile();
    saves().saveProfile();
    // Changed after the save without saving again: the stored 425 must stay, which it would not if
    // the record shared its list with GV.
    GV::arrScore[0] = 999;
    EXPECT_EQ(*storedSlot("AssetSlot1").find("dicScore")->list()->at(0).number(), 425);
    // A new time makes the second save recognisable by its date as well as by its score.
    DateFormat::setClock([] { return DateFormat::LocalTime{2000, 4, 1, 0, 5}; });
    saves().saveProfile();
    EXPECT_EQ(*storedSlot("AssetSlot1").find("lastDate")->text(), "1 Apr 2000  0:5");
    EXPECT_EQ(*storedSlot("AssetSlot1").find("dicScore")->list()->at(0).number(), 999);
    // One entry after two saves: the second went into the same key instead of adding another.
    EXPECT_EQ(store->stored().find("cookie")->record()->size(), 1u);
}

TEST_F(SaveSlots, RecordMissingOptionalFieldsKeepsWhatItLacks) {
    playedProfile();
    // Only four fields are set. The played profile in GV acts as the witness: whatever the record
    // lacks must still show that profile's value after the load.
    Record r;
    r.set("total_level", 2);
    r.set("classPlayerId", "Human");
    // A zero that is present differs from a missing field: it must replace the 1234.5 already in
    // GV.
    r.set("coins", 0.0);
    r.set("spellLevels", Map{{"fire:random", Value(1)}});
    storeSlot("AssetSlot3", r);
    ASSERT_TRUE(saves().loadProfile("AssetSlot3"));
    EXPECT_EQ(GV::totalLevel, 2);
    EXPECT_EQ(GV::playerClassID, "Human");
    EXPECT_EQ(GV::coins, 0) << "a stored 0 loads as 0";
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:random"], 1);
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:boom"], 2) << "a key the record lacks keeps its level";
    EXPECT_EQ(GV::arrScore[0], 425) << "no dicScore: the list stays";
    EXPECT_EQ(GV::arrWalkthrough[2], 3);
    EXPECT_EQ(GV::activeSpell1, "earth:random");
    EXPECT_EQ(GV::medalFireLevel, 3);
    EXPECT_FALSE(GV::helpShopOn);
}

TEST_F(SaveSlots, HandEditedRecordIsCheckedForTypesAndRanges) {
    playedProfile();
    // Each field is wrong in its own way, and the load still succeeds. A number out of range is
    // pulled to the nearest bound, while a value of the wrong type or an unknown name is passed
    // over and GV keeps what it had.
    Record r;
    r.set("total_level", 40);
    r.set("classPlayerId", "Dragon");
    r.set("life_level", "high");
    r.set("helpShopOn", "yes");
    r.set("helpFeaturesOn", true);
    // A negative amount becomes 0 and does not leave the earlier 1234.5 standing, so it is clamped
    // and not ignored.
    r.set("coins", -50);
    r.set("scorePlayer", List{});
    r.set("activeSpell1", "fire:boom");  // a "boom" spell does not fit slot 1
    r.set("activeSpell2", 7);
    r.set("activeSpell3", "earth:replace");
    // Medal levels run from 0 to 4: 9 and 12 come back as 4, -2.0 as 0, and 2.5 loses its fraction
    // and gives 2.
    r.set("medalAttackLevel", 9);
    r.set("medalBlockLevel", -2.0);
    r.set("medalEarthLevel", 2.5);
    r.set("medalFireLevel", "3");
    r.set("medalVampireLevel", 12);
    // Spell levels have their own upper bound of 3, so 7 loads as 3 and -1 as 0. An unknown spell,
    // or a known one whose level is text, adds no key.
    r.set("spellLevels", Map{{"fire:random", Value(7)}, {"air:gust", Value(1)}, {"water:boom", Value("x")},
                             {"earth:boom", Value(-1)}});
    List scores;
    // Entry i holds 10 * i, except that entry 1 is text. Fitted to 22 entries, the last one kept
    // is number 21 with 210, the eight after it are dropped, and the text reads as 0.
    for (int i = 0; i < 30; ++i) scores.emplace_back(i == 1 ? Value("lots") : Value(10.0 * i));
    r.set("dicScore", scores);
    // A list that is too short is the opposite case: it is filled up to 22 entries, and the
    // negative second entry becomes 0.
    r.set("dicWalkthrough", List{Value(1), Value(-4.0)});
    r.set("arrShop", "none");
    storeSlot("AssetSlot2", r);

    ASSERT_TRUE(saves().loadProfile("AssetSlot2"));
    EXPECT_EQ(GV::totalLevel, 23) << "at most the level count + 1";
    EXPECT_EQ(GV::playerClassID, "Ork") << "an unknown side is not taken";
    EXPECT_EQ(GV::life_level, 0);
    EXPECT_FALSE(GV::helpShopOn);
    EXPECT_TRUE(GV::helpFeaturesOn);
    EXPECT_EQ(GV::coins, 0);
    EXPECT_EQ(GV::scorePlayer, 0);
    EXPECT_EQ(GV::activeSpell1, "earth:random");
    EXPECT_EQ(GV::activeSpell2, "fire:boom");
    EXPECT_EQ(GV::activeSpell3, "earth:replace");
    EXPECT_EQ(GV::medalAttackLevel, 4);
    EXPECT_EQ(GV::medalBlockLevel, 0);
    EXPECT_EQ(GV::medalEarthLevel, 2);
    EXPECT_EQ(GV::medalFireLevel, 3) << "a text is no level";
    EXPECT_EQ(GV::medalVampireLevel, 4);
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:random"], 3);
    // Asked with count, because indexing a map with a missing key would add the key and hide the
    // answer.
    EXPECT_EQ(GV::dicPlayerSpellLevel.count("air:gust"), 0u);
    EXPECT_EQ(GV::dicPlayerSpellLevel["earth:boom"], 0);
    EXPECT_EQ(GV::dicPlayerSpellLevel.count("water:boom"), 0u);
    ASSERT_EQ(GV::arrScore.size(), 22u);
    EXPECT_EQ(GV::arrScore[1], 0);
    EXPECT_EQ(GV::arrScore[21], 210);
    ASSERT_EQ(GV::arrWalkthrough.size(), 22u);
    EXPECT_EQ(GV::arrWalkthrough[0], 1);
    EXPECT_EQ(GV::arrWalkthrough[1], 0);
    // The messages name the field, the bad value and the outcome, so someone who edited a record
    // by hand can find what was changed.
    EXPECT_TRUE(logHas("AssetSlot2: total_level 40 is out of range, clamped to 23"));
    EXPECT_TRUE(logHas("classPlayerId \"Dragon\" is not a playable side"));
    EXPECT_TRUE(logHas("names the unknown spell \"air:gust\""));
    EXPECT_TRUE(logHas("dicScore holds 30 levels, fitted to 22"));

    // The lower bound: 0 loads as 1, so the level stays within 1 to 23 whatever the record says.
    Record low;
    low.set("total_level", 0);
    storeSlot("AssetSlot2", low);
    ASSERT_TRUE(saves().loadProfile("AssetSlot2"));
    EXPECT_EQ(GV::totalLevel, 1);
}

TEST_F(SaveSlots, SlotThatIsNotARecordReadsAsEmpty) {
    playedProfile();
    // The map is the subtle case. It has a total_level of 9 like a real record, but a map is
    // another kind of value, so the slot counts as empty and GV's level stays 4.
    for (Value bad : {Value("AssetSlot1"), Value(List{Value(1)}), Value(3), Value(Map{{"total_level", Value(9)}})}) {
        storeSlot("AssetSlot2", bad);
        // The cookie has the key, since the entry is not null, while hasProfile says no. Presence
        // of a key alone does not make a profile.
        EXPECT_TRUE(GV::saveCookie->isKeyExist("AssetSlot2"));
        EXPECT_FALSE(saves().hasProfile("AssetSlot2"));
        EXPECT_FALSE(saves().loadProfile("AssetSlot2"));
        EXPECT_EQ(GV::totalLevel, 4);
        EXPECT_EQ(GV::playerClassID, "Ork");
    }
    EXPECT_TRUE(logHas("not a record; read as an empty slot"));
    // A save into it will replace it: the store keeps a copy first (the first one found).
    ASSERT_EQ(store->copies().size(), 1u);
    // The copy holds text, the first of the four bad values; the three after it made no further
    // copies.
    EXPECT_TRUE(store->copies()[0].find("cookie")->record()->find("key_AssetSlot2")->isText());
    EXPECT_FALSE(saves().loadProfile("AssetSlot3"));
    EXPECT_FALSE(saves().hasProfile("AssetSlot3"));
}

TEST_F(SaveSlots, RefusedWriteKeepsTheLastGoodCopyAndPlayGoesOn) {
    playedProfile();
    saves().saveProfile();
    store->setRefuseWrites(true);
    // Differs from the saved 1234.5, so the checks below can tell the written copy from the one in
    // memory.
    GV::coins = 1;
    saves().saveProfile();
    EXPECT_TRUE(logHas("refused the write"));
    EXPECT_EQ(*storedSlot("AssetSlot1").find("coins")->number(), 1234.5);
    // Loading reads the cookie's memory and not the store's last written state, which would have
    // put 1234.5 back.
    ASSERT_TRUE(saves().loadProfile("AssetSlot1"));
    EXPECT_EQ(GV::coins, 1) << "the game goes on from memory";
    // Nothing is retried in between: the next save after writes are accepted again carries the
    // newer value into the store.
    store->setRefuseWrites(false);
    saves().saveProfile();
    EXPECT_EQ(*storedSlot("AssetSlot1").find("coins")->number(), 1);
}

TEST_F(SaveSlots, NewProfileSavesACleanRecordAndLeavesOtherSlotsAlone) {
    playedProfile();
    saves().saveProfile();
    // A copy and not a reference, since it is compared with slot 1 after further saves.
    Record before = storedSlot("AssetSlot1");
    // The slots screen draws slot 1 (its profile is now in GV), then slot 2 is tapped: empty.
    ASSERT_TRUE(saves().loadProfile("AssetSlot1"));
    // A failed load leaves slot 1's profile in GV, so the reset below has to clear every bit of it
    // before the new record is written.
    EXPECT_FALSE(saves().loadProfile("AssetSlot2"));
    // Slot and side are set first: the reset keeps the chosen side and saves at once, and no
    // saveProfile call follows before the record is read.
    GV::activeSlot = "AssetSlot2";
    GV::playerClassID = "Elf";
    GV::resetGameSettings();

    const Record& fresh = storedSlot("AssetSlot2");
    EXPECT_EQ(*fresh.find("total_level")->integer(), 1);
    EXPECT_EQ(*fresh.find("classPlayerId")->text(), "Elf");
    EXPECT_EQ(*fresh.find("coins")->number(), 0);
    EXPECT_EQ(*fresh.find("medalFireLevel")->number(), 0);
    EXPECT_EQ(*fresh.find("medalVampireLevel")->integer(), 0);
    EXPECT_EQ(*fresh.find("activeSpell1")->text(), "water:random");
    const List& scores = *fresh.find("dicScore")->list();
    ASSERT_EQ(scores.size(), 22u);
    for (auto& s : scores) EXPECT_EQ(*s.number(), 0);
    for (auto& w : *fresh.find("dicWalkthrough")->list()) EXPECT_EQ(*w.number(), 0);
    const Map& levels = *fresh.find("spellLevels")->map();
    // The reset writes all nine spell levels, although the played profile set only three keys.
    EXPECT_EQ(levels.size(), 9u);
    for (auto& [key, level] : levels) EXPECT_EQ(*level.integer(), 0) << key;

    // Later victories in the new slot do not reach slot 1, in memory or in the store.
    GV::arrScore[0] = 111;
    saves().saveProfile();
    // Whole records are compared, so a change to any field of slot 1, its lists and date included,
    // would show.
    EXPECT_EQ(storedSlot("AssetSlot1"), before);
    ASSERT_TRUE(saves().loadProfile("AssetSlot1"));
    EXPECT_EQ(GV::arrScore[0], 425);
    EXPECT_EQ(GV::arrWalkthrough[2], 3);
}

TEST_F(SaveSlots, ProfileComesBackFromTheDesktopStoreInALaterRun) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory, and the
    // removal clears leftovers from an earlier process with the same id.
    fs::path dir = fs::temp_directory_path() / ("vardemont-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The opener must be in place before the Cookie is made, because the constructor already opens
    // the store.
    runtime::setStoreOpener(runtime::fileStoreOpener(dir.string()));
    GV::saveCookie = std::make_shared<Cookie>("Vardemont");
    playedProfile();
    saves().saveProfile();
    // A later run: the store is opened anew from its file.
    GV::reset();
    parseShippedRules();
    runtime::setStoreOpener(runtime::fileStoreOpener(dir.string()));
    GV::saveCookie = std::make_shared<Cookie>("Vardemont");
    ASSERT_TRUE(saves().hasProfile("AssetSlot1"));
    ASSERT_TRUE(saves().loadProfile("AssetSlot1"));
    EXPECT_EQ(GV::playerClassID, "Ork");
    EXPECT_EQ(GV::totalLevel, 4);
    EXPECT_EQ(GV::coins, 1234.5);
    EXPECT_EQ(GV::medalVampireLevel, 1);
    EXPECT_EQ(GV::dicPlayerSpellLevel["fire:boom"], 2);
    ASSERT_EQ(GV::arrScore.size(), 22u);
    EXPECT_EQ(GV::arrScore[0], 425);
    EXPECT_EQ(GV::arrWalkthrough[2], 3);
    EXPECT_FALSE(logHas("SaveGame.loadProfile() AssetSlot1:")) << "a record the game wrote needs no mending";
    // The opener and the cookie go before the directory, so that later tests do not open stores
    // there and this cookie no longer refers to the removed file.
    runtime::setStoreOpener({});
    GV::saveCookie.reset();
    fs::remove_all(dir);
}

TEST_F(SaveSlots, NothingIsWrittenWithoutAnActiveSlot) {
    GV::activeSlot.reset();
    saves().saveProfile();
    // The count covers the store's whole life, so zero also shows that the set-up writes nothing.
    EXPECT_EQ(store->writes(), 0);
    EXPECT_TRUE(logHas("no store or no active slot"));
}

// The two volumes as a sound player keeps them.
struct Volumes : SoundVolumes {
    double sound = 0.7, music = 0.7;
    double currentVolumeSound() const override { return sound; }
    double currentVolumeMusic() const override { return music; }
    void setCurrentVolumeSound(double v) override { sound = v; }
    void setCurrentVolumeMusic(double v) override { music = v; }
};

TEST_F(SaveSlots, VolumeRecordRoundTripsThroughTheSoundPlayer) {
    Volumes player;
    // Zero is a real volume, a muted player, and must not be taken for a missing value on the way
    // back.
    player.music = 0;
    saves().loadSound(player);  // nothing stored yet: nothing changes
    EXPECT_EQ(player.sound, 0.7);
    saves().saveSound(player);
    // Both volumes move away from the saved ones, so the load has to bring back 0.7 and 0 by
    // itself.
    player.sound = 0.3;
    player.music = 0.3;
    saves().loadSound(player);
    EXPECT_EQ(player.sound, 0.7);
    EXPECT_EQ(player.music, 0);
    Record loud;
    // Volumes end at 1, so 5 loads as 1. The text "max" is no number, and the music volume keeps
    // the 0 it had.
    loud.set("soundVolume", 5);
    loud.set("musicVolume", "max");
    GV::saveCookie->put("sound", loud);
    saves().loadSound(player);
    EXPECT_EQ(player.sound, 1);
    EXPECT_EQ(player.music, 0);
}

class Store : public GameModelTest {};

TEST_F(Store, EntriesLiveInOneCookieObjectAndEveryChangeIsWritten) {
    Cookie c("Vardemont");
    // Opening the same name gives the store that the Cookie above writes to. The cast relies on
    // the fixture's opener making in-memory stores.
    auto& mem = *std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
    EXPECT_FALSE(c.isExist());
    c.put("AssetSlot1", 5);
    ASSERT_TRUE(mem.stored().find("cookie"));
    EXPECT_EQ(mem.stored().find("cookie")->record()->size(), 1u);
    EXPECT_EQ(*mem.stored().find("cookie")->record()->find("key_AssetSlot1")->integer(), 5);
    c.put("sound", "on");
    EXPECT_EQ(mem.stored().find("cookie")->record()->size(), 2u);
    EXPECT_EQ(mem.writes(), 2);
    EXPECT_TRUE(c.isExist());
    EXPECT_GT(c.getSize(), 0u);
    EXPECT_EQ(c.getName(), "Vardemont");

    c.put("AssetSlot2", Value());  // a null entry counts as absent
    EXPECT_FALSE(c.isKeyExist("AssetSlot2"));
    EXPECT_TRUE(c.get("AssetSlot2").isNull());
    // The count is taken here, after the null entry was put, so the next checks do not depend on
    // whether that put was written. Removing a null entry counts as removing a missing one.
    int writes = mem.writes();
    c.remove("AssetSlot2");
    c.remove("AssetSlot3");
    EXPECT_EQ(mem.writes(), writes) << "removing a missing key writes nothing";
    c.remove("AssetSlot1");
    EXPECT_EQ(mem.writes(), writes + 1);
    EXPECT_FALSE(c.isKeyExist("AssetSlot1"));

    // Visible at once in the cookie but not yet in the store: the write count stands still until
    // flushData is called.
    c.putNoFlush("late", 1);
    EXPECT_EQ(mem.writes(), writes + 1);
    EXPECT_TRUE(c.flushData());
    EXPECT_TRUE(c.isKeyExist("late"));
    c.clear();
    EXPECT_FALSE(c.isKeyExist("sound"));
    EXPECT_FALSE(c.isExist());
}

TEST_F(Store, ACookieOfAnotherShapeIsKeptAsideBeforeTheFirstWriteReplacesIt) {
    auto mem = std::static_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
    // Planted before the Cookie is made, because its constructor looks at the stored shape and
    // takes the copy then, ahead of any put.
    mem->data().set("cookie", "garbage");
    Cookie c("Vardemont");
    ASSERT_EQ(mem->copies().size(), 1u);
    EXPECT_EQ(*mem->copies()[0].find("cookie")->text(), "garbage");
    EXPECT_TRUE(logHas("the stored \"cookie\" is text, not a record"));
    EXPECT_FALSE(c.isKeyExist("AssetSlot1"));
    // The first put replaces the text with a proper record, after which the key can be found as
    // usual.
    c.put("AssetSlot1", 1);
    EXPECT_TRUE(c.isKeyExist("AssetSlot1"));
    EXPECT_TRUE(logHas("is not a record"));
    EXPECT_EQ(Cookie().getName(), "tempCookie");
}

TEST_F(Store, OnDiskTheFileOfAnotherShapeIsCopiedBesideItWithItsSlots) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vardemont-shape-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // An output file stream does not create missing directories.
    fs::create_directories(dir);
    // Hand-edited: the slots sit in a list instead of a record.
    const std::string edited = R"({"cookie": [{"key_AssetSlot1": {"coins": 900}}]})";
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before the store reads it.
    std::ofstream(dir / "Vardemont.json") << edited;
    runtime::setStoreOpener(runtime::fileStoreOpener(dir.string()));
    {
        // The inner scope ends the Cookie before the directory is searched.
        Cookie c("Vardemont");
        c.put("sound", 1);
    }
    int copies = 0;
    // The rfind call from position 0 tests for a prefix, since the rest of the copy's name is not
    // fixed.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("Vardemont.json.corrupt-", 0) == 0) {
            ++copies;
            std::ifstream in(e.path());
            // Compared as raw text: the copy must be the file as it was, not a rewritten form of
            // what was read from it.
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), edited);
        }
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(logHas("a copy is kept as"));
    runtime::setStoreOpener({});
    fs::remove_all(dir);
}

}  // namespace
