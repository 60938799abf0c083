// Shared set-up of the campaign tests (slots, side selection, map, popups): the screen tests'
// run with the shipped rules parsed, the battle's score counters cleared, a stand-in in place of
// the battle screen that records what is asked of it, and helpers for slot records in the store.
#pragma once

#include "ScreensTestEnv.h"

#include <string>
#include <vector>

#include "language/InitLanguage.h"
#include "saves/SaveGame.h"
#include "screens/IBattleScreen.h"
#include "screens/ScreenMap.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/CustomTextfield.h"
#include "settings/Assets.h"
#include "settings/GameSettings.h"
#include "singletons/MoneyManagement.h"
#include "singletons/POPUP.h"
#include "util/GameState.h"

namespace screens_test {

// Stands in for the battle screen: shows nothing, records each call with whether a popup was
// up at that moment.
class StandInBattle : public IScreens, public IBattleScreen {
public:
    std::optional<std::string> id() const override { return GV::SCREEN_GAME; }
    void initScreen() override { note("initScreen"); }
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    void exit(const gyrfal::TouchEvent* = nullptr) override {}
    void remove() override { note("remove"); }
    void resetParams() override { note("resetParams"); }

    std::vector<std::string> calls;

private:
    void note(const std::string& call) {
        calls.push_back(call + (POPUP::exists() && POPUP::instance().isShown() ? " (popup up)" : ""));
    }
};

class CampaignTest : public ScreensTest {
public:
    void TearDown() override {
        GameState::resetAll();
        ScreensTest::TearDown();
        runtime::clearEmbeddedOverrides();
        Assets::clearCache();
    }

    // A run of the build up to the main menu with the shipped rules, and the battle stand-in
    // in the battle screen's place.
    bool begin(Build build, const std::map<std::string, runtime::Value>& stored = {}, bool gl = false) {
        GameState::resetAll();
        MoneyManagement::instance().reset();
        if (!start(build, stored, gl)) return false;
        InitLanguage::ini();
        Assets::clearCache();  // rules a test overrides are read afresh
        GV::gamesettings = std::make_shared<GameSettings>();
        auto parsed = GV::gamesettings->parseXML();
        EXPECT_TRUE(parsed.ok) << parsed.file << ": " << parsed.message;
        // The campaign is watched, not the battles: a stand-in takes the battle screen's place.
        battle = std::make_shared<StandInBattle>();
        manager->setScreenGame(battle);
        return parsed.ok;
    }

    void goTo(const std::shared_ptr<IScreens>& screen) {
        manager->setScreen(screen);
        frames(kSwitchFrames);
    }
    // Taps an element of the screen layer and lets the switch it starts run out.
    void press(const std::string& name) {
        tapElement(name);
        frames(kSwitchFrames);
    }
    // Taps a control of the popup's panel where it stands now.
    void pressPopup(const std::string& name) {
        auto c = POPUP::instance().control(name);
        ASSERT_TRUE(c) << name;
        auto r = c->getBounds(nullptr);
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<CustomClip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<CustomClip>(find(name));
    }
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<CustomTextfield>(find(name));
        return t ? t->text() : "(none: " + name + ")";
    }
    std::shared_ptr<ScreenMap> map() const { return std::dynamic_pointer_cast<ScreenMap>(manager->getScreenMap()); }

    // The save store as the platform holds it: what was flushed, and how often.
    runtime::MemoryLocalStore& store() {
        auto s = std::dynamic_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
        if (!s) throw std::runtime_error("the save store is not in memory");
        return *s;
    }
    // The slot's record as the store holds it; none when the slot is empty.
    std::optional<runtime::Record> storedSlot(const std::string& key) {
        const runtime::Value* cookie = store().stored().find("cookie");
        const runtime::Value* slot = cookie && cookie->record() ? cookie->record()->find("key_" + key) : nullptr;
        if (!slot || !slot->record()) return std::nullopt;
        return *slot->record();
    }
    double storedNumber(const std::string& key, const std::string& field) {
        auto r = storedSlot(key);
        const runtime::Value* v = r ? r->find(field) : nullptr;
        return v && v->number() ? *v->number() : -1;
    }

    // A slot record as a player's store would hold it: side, reached level and coins; scores
    // and finish counts per level when given.
    static runtime::Value slotRecord(const std::string& side, int level, double coins,
                                     std::vector<double> scores = {}, std::vector<double> counts = {}) {
        runtime::Record r;
        r.set("total_level", level);
        r.set("classPlayerId", side);
        r.set("coins", coins);
        auto list = [](std::vector<double> v) {
            v.resize(22, 0.0);
            runtime::List l;
            for (double d : v) l.emplace_back(d);
            return l;
        };
        r.set("dicScore", list(std::move(scores)));
        r.set("dicWalkthrough", list(std::move(counts)));
        return r;
    }

    std::shared_ptr<StandInBattle> battle;
};

}  // namespace screens_test
