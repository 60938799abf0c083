// The campaign autoplay in-process over a store folder of the test's own: a new game that wins
// its way to level 2 and saves it, runs that go on from the slot of their side, and a profile
// with coins to spend that buys in both shops. Every step is a tap on the real screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameDriver.h"
#include "GameEnv.h"
#include "TempFolder.h"
#include "autoplay/Autoplay.h"
#include "autoplay/CampaignWalk.h"
#include "backend/headless/HeadlessBackend.h"
#include "runtime/FileLocalStore.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"

namespace {

using Json = nlohmann::json;

struct Campaign {
    std::vector<Json> battles;  // the battle lines, in order
    Json summary, stalled;
    int exitCode = -1;
};

// The headless program over the stores in `folder`, as `--headless --store-dir` starts it.
std::unique_ptr<GameDriver> startGame(const std::string& folder, std::uint64_t seed) {
    GameDriver::Options options;
    options.app.seed = seed;
    options.app.fixedStep = 1.0 / 60;
    options.app.stores = runtime::Application::Options::Stores::Files;
    options.app.storeDir = folder;
    options.draw = false;
    std::string error;
    auto driver = GameDriver::create(std::make_unique<backend::HeadlessBackend>(1024, 768), std::move(options), error);
    EXPECT_TRUE(driver) << error;
    return driver;
}

// The campaign of `battles` battles of `side` over the stores in `folder`, from the start of
// the program to its end, as `vardemont --headless --autoplay N --side S --store-dir D` runs it.
Campaign playCampaign(const std::string& folder, long battles, const std::string& side, std::uint64_t seed) {
    Campaign run;
    testing_support::GameEnv env;
    auto driver = startGame(folder, seed);
    if (!driver) return run;
    std::FILE* out = std::tmpfile();
    {
        Autoplay::Options bot;
        bot.battles = battles;
        bot.side = side;
        Autoplay autoplay(*driver, bot, out);
        // A bound the run never nears: 30 simulated minutes a battle.
        const long limit = 60L * 60 * 30 * (battles + 1);
        while (driver->step() && driver->frame() < limit) {
        }
        autoplay.finish();
        run.exitCode = autoplay.exitCode();
    }
    driver.reset();
    std::rewind(out);
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, out)) {
        Json line = Json::parse(buffer, nullptr, false);
        if (line.is_discarded()) ADD_FAILURE() << "not a JSON line: " << buffer;
        else if (line.contains("summary")) run.summary = line["summary"];
        else if (line.contains("stalled")) run.stalled = line["stalled"];
        else run.battles.push_back(line);
    }
    std::fclose(out);
    return run;
}

// The game's store in `folder` as the next start-up reads it.
std::shared_ptr<runtime::FileLocalStore> gameStore(const std::string& folder) {
    return runtime::FileLocalStore::open(folder, "Vardemont");
}

// The game keeps its slots as "key_" entries of the store's "cookie" record.
const runtime::Record* slot(const runtime::LocalStore& store, const std::string& key) {
    const runtime::Value* cookie = store.data().find("cookie");
    const runtime::Value* v = cookie && cookie->record() ? cookie->record()->find("key_" + key) : nullptr;
    return v ? v->record() : nullptr;
}

double number(const runtime::Record& r, const std::string& field) {
    const runtime::Value* v = r.find(field);
    return v && v->number() ? *v->number() : -1;
}

// A slot as a hand-edited store holds it: a side at a reached level with its coins, the side's
// first spells, no medal levels.
runtime::Record profile(const std::string& side, int level, double coins) {
    runtime::Record r;
    r.set("total_level", level);
    r.set("classPlayerId", side);
    r.set("coins", coins);
    r.set("activeSpell1", "fire:random");
    r.set("activeSpell2", "water:boom");
    r.set("activeSpell3", "earth:replace");
    for (const char* medal : {"medalAttackLevel", "medalBlockLevel", "medalEarthLevel", "medalFireLevel",
                              "medalWaterLevel", "medalVampireLevel"})
        r.set(medal, 0);
    runtime::Map spells;
    for (const char* magic : {"fire", "water", "earth"})
        for (const char* kind : {"random", "boom", "replace"}) spells[std::string(magic) + ":" + kind] = runtime::Value(0);
    r.set("spellLevels", std::move(spells));
    runtime::List scores, counts;
    for (int i = 0; i < 22; ++i) {
        scores.emplace_back(i + 1 < level ? 100.0 : 0.0);
        counts.emplace_back(i + 1 < level ? 1.0 : 0.0);
    }
    r.set("dicScore", std::move(scores));
    r.set("dicWalkthrough", std::move(counts));
    return r;
}

void store(const std::string& folder, const std::string& key, runtime::Record record) {
    auto s = gameStore(folder);
    runtime::Value* cookie = s->data().find("cookie");
    if (!cookie || !cookie->record()) {
        s->data().set("cookie", runtime::Record());
        cookie = s->data().find("cookie");
    }
    cookie->record()->set("key_" + key, std::move(record));
    ASSERT_TRUE(s->flush());
}

int levelSum(const Json& levels) {
    int sum = 0;
    for (const auto& [key, level] : levels.items()) sum += level.get<int>();
    return sum;
}

TEST(CampaignAutoplay, ANewGameWinsItsWayToLevelTwoAndTheSlotKeepsIt) {
    testing_support::TempFolder folder("campaign-new");
    ASSERT_FALSE(folder.path().empty());
    Campaign run = playCampaign(folder.path(), 2, "Human", 1);
    ASSERT_EQ(run.exitCode, 0) << run.stalled.dump();
    ASSERT_EQ(run.battles.size(), 2u);
    const Json& first = run.battles[0];
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["left"], "Human");
    ASSERT_EQ(first["winner"], "left") << "the bot lost level 1: pick another seed";
    EXPECT_EQ(first["level_reached"], 2);
    // The map's finger was over level 2 next.
    EXPECT_EQ(run.battles[1]["level"], 2);
    // The run's speed counts from its first battle, as the level runs' does.
    EXPECT_GT(run.summary["wall_seconds"].get<double>(), 0);
    EXPECT_GT(run.summary["speed"].get<double>(), 0);

    auto saved = gameStore(folder.path());
    const runtime::Record* r = slot(*saved, "AssetSlot1");
    ASSERT_TRUE(r) << "the new game went to the first empty slot";
    EXPECT_EQ(number(*r, "total_level"), run.battles.back()["level_reached"].get<double>());
    EXPECT_DOUBLE_EQ(number(*r, "coins"), run.battles.back()["coins"].get<double>());
    const runtime::Value* scores = r->find("dicScore");
    ASSERT_TRUE(scores && scores->list());
    EXPECT_GT(*scores->list()->at(0).number(), 0) << "the won level's best score";
    EXPECT_FALSE(slot(*saved, "AssetSlot2"));
}

// A stored game of the run's side is where the run goes on, whatever the other slots hold; a
// slot of another side is left as it was.
struct GoOn {
    const char* name;
    const char* side;
    int storedSlot;  // the slot that holds the side's game
    int level;
    const char* otherSide;  // in the first slot that is not the side's, or none
};

class CampaignGoesOn : public ::testing::TestWithParam<GoOn> {};

TEST_P(CampaignGoesOn, FromTheSlotOfItsSide) {
    const GoOn c = GetParam();
    testing_support::TempFolder folder("campaign-on");
    ASSERT_FALSE(folder.path().empty());
    const std::string mine = "AssetSlot" + std::to_string(c.storedSlot);
    const std::string other = c.storedSlot == 1 ? "AssetSlot2" : "AssetSlot1";
    store(folder.path(), mine, profile(c.side, c.level, 0));
    runtime::Record otherRecord;
    if (c.otherSide) {
        otherRecord = profile(c.otherSide, 7, 55);
        store(folder.path(), other, otherRecord);
    }

    Campaign run = playCampaign(folder.path(), 1, c.side, 3);
    ASSERT_EQ(run.exitCode, 0) << run.stalled.dump();
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0]["left"], c.side);
    EXPECT_EQ(run.battles[0]["level"], c.level) << "the next level of the stored game";

    auto saved = gameStore(folder.path());
    const runtime::Record* r = slot(*saved, mine);
    ASSERT_TRUE(r);
    EXPECT_EQ(number(*r, "total_level"), run.battles[0]["level_reached"].get<double>());
    EXPECT_DOUBLE_EQ(number(*r, "coins"), run.battles[0]["coins"].get<double>());
    if (c.otherSide) {
        const runtime::Record* o = slot(*saved, other);
        ASSERT_TRUE(o);
        EXPECT_EQ(number(*o, "total_level"), 7);
        EXPECT_EQ(number(*o, "coins"), 55);
    }
    EXPECT_FALSE(slot(*saved, "AssetSlot3")) << "no new game was started";
}

INSTANTIATE_TEST_SUITE_P(Slots, CampaignGoesOn,
                         ::testing::Values(GoOn{"HumanInTheSecondSlotBesideAnOrk", "Human", 2, 3, "Ork"},
                                           GoOn{"ElfInTheFirstSlot", "Elf", 1, 4, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new game beside a slot of another side takes an empty slot and leaves the other alone.
TEST(CampaignAutoplay, ANewGameBesideAnotherSideTakesAnEmptySlot) {
    testing_support::TempFolder folder("campaign-beside");
    ASSERT_FALSE(folder.path().empty());
    store(folder.path(), "AssetSlot1", profile("Ork", 5, 40));
    Campaign run = playCampaign(folder.path(), 1, "Elf", 2);
    ASSERT_EQ(run.exitCode, 0) << run.stalled.dump();
    ASSERT_EQ(run.battles.size(), 1u);
    EXPECT_EQ(run.battles[0]["left"], "Elf");
    EXPECT_EQ(run.battles[0]["level"], 1);
    auto saved = gameStore(folder.path());
    ASSERT_TRUE(slot(*saved, "AssetSlot1"));
    EXPECT_EQ(number(*slot(*saved, "AssetSlot1"), "total_level"), 5);
    const runtime::Record* mine = slot(*saved, "AssetSlot2");
    ASSERT_TRUE(mine);
    EXPECT_EQ(*mine->find("classPlayerId")->text(), "Elf");
    // Nothing of the Ork's game (best scores on levels 1 to 4) came along into the new one.
    const runtime::Value* scores = mine->find("dicScore");
    ASSERT_TRUE(scores && scores->list() && scores->list()->size() >= 4);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(scores->list()->at(i).number().value_or(-1), 0) << "level " << i + 1;
}

// Coins to spend: the map's alerts lead the bot into both shops, where it buys one level each
// before the battle, and the battle's line and the slot carry them.
TEST(CampaignAutoplay, WithCoinsToSpendItBuysASpellAndAMedalLevel) {
    testing_support::TempFolder folder("campaign-shops");
    ASSERT_FALSE(folder.path().empty());
    const double coins = 5000;
    store(folder.path(), "AssetSlot1", profile("Human", 2, coins));
    Campaign run = playCampaign(folder.path(), 1, "Human", 4);
    ASSERT_EQ(run.exitCode, 0) << run.stalled.dump();
    ASSERT_EQ(run.battles.size(), 1u);
    const Json& line = run.battles[0];
    EXPECT_EQ(levelSum(line["spell_levels"]), 1);
    EXPECT_EQ(levelSum(line["medal_levels"]), 1);
    // The bot raises one of the spells it casts.
    const int active = line["spell_levels"]["fire:random"].get<int>() + line["spell_levels"]["water:boom"].get<int>() +
                       line["spell_levels"]["earth:replace"].get<int>();
    EXPECT_EQ(active, 1);

    auto saved = gameStore(folder.path());
    const runtime::Record* r = slot(*saved, "AssetSlot1");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(number(*r, "coins"), line["coins"].get<double>());
    if (line["winner"] == "right") {
        EXPECT_LT(line["coins"].get<double>(), coins) << "a defeat earns nothing";
    }
    const runtime::Value* spells = r->find("spellLevels");
    ASSERT_TRUE(spells && spells->map());
    int stored = 0;
    for (const auto& [key, level] : *spells->map()) stored += static_cast<int>(level.number().value_or(0));
    EXPECT_EQ(stored, 1);
    double medals = 0;
    for (const char* m : {"medalAttackLevel", "medalBlockLevel", "medalEarthLevel", "medalFireLevel", "medalWaterLevel",
                          "medalVampireLevel"})
        medals += number(*r, m);
    EXPECT_EQ(medals, 1);
}

// Once every level is won the map has no next level: after the final victory screen the walk
// goes back through the menu and the slot to the map and fights the last level again.
TEST(CampaignAutoplay, AfterTheFinalVictoryTheWalkComesBackToTheLastLevel) {
    testing_support::TempFolder folder("campaign-final");
    ASSERT_FALSE(folder.path().empty());
    store(folder.path(), "AssetSlot1", profile("Ork", 23, 0));
    testing_support::GameEnv env;
    auto driver = startGame(folder.path(), 1);
    ASSERT_TRUE(driver);
    while (!driver->started() && driver->frame() < 600) driver->step();
    auto* screens = driver->screens();
    ASSERT_TRUE(screens);
    while (screens->switching() && driver->frame() < 900) driver->step();
    screens->setScreen(screens->getScreenVictory());

    CampaignWalk walk(*driver, "Ork");
    walk.restart();
    bool victoryScreenSeen = false, inBattle = false;
    while (!inBattle && driver->frame() < 3000) {
        victoryScreenSeen |= screens->getScreen() == screens->getScreenVictory() && !screens->switching();
        inBattle = walk.frame();
        driver->step();
    }
    EXPECT_TRUE(victoryScreenSeen);
    ASSERT_TRUE(inBattle) << walk.where();
    EXPECT_EQ(GV::currentLevel, 22);
    EXPECT_EQ(GV::activeSlot.value_or(""), "AssetSlot1");
    EXPECT_EQ(GV::playerClassID.value_or(""), "Ork");
}

}  // namespace
