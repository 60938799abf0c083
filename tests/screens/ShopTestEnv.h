// Shared set-up of the shop tests: the screens' run with the shipped rules, a Human profile in
// slot 1 as a new game makes it, and readers of the shop's elements and of the slot record as
// the store last wrote it out.
#pragma once

#include "ScreensTestEnv.h"

#include "gyrfal/ColorMatrixFilter.h"
#include "language/InitLanguage.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomTextfield.h"
#include "settings/GameSettings.h"

namespace screens_test {

class ShopTestBase : public ScreensTest {
public:
    static inline const std::string kSlot = "AssetSlot1";

    // The shipped rules on their own, for a test's expected figures.
    static std::shared_ptr<GameSettings> shippedRules() {
        runtime::DebugLog::setQuiet(true);
        auto rules = std::make_shared<GameSettings>();
        EXPECT_TRUE(rules->parseXML().ok);
        runtime::DebugLog::setQuiet(false);
        return rules;
    }

    // A run on the main menu with the rules parsed and a fresh Human profile in slot 1 (not
    // yet shown anywhere). `stored` is the save store of earlier runs.
    bool startWithProfile(const std::map<std::string, runtime::Value>& stored = {}, bool gl = false) {
        if (!start(Build::Installed, stored, gl)) return false;
        GV::gamesettings = std::make_shared<GameSettings>();
        auto parsed = GV::gamesettings->parseXML();
        EXPECT_TRUE(parsed.ok) << parsed.file << ": " << parsed.message;
        InitLanguage::ini();
        GV::activeSlot = kSlot;
        GV::playerClassID = "Human";
        GV::resetGameSettings();
        return true;
    }
    // Shows the screen and lets its gate go.
    void show(const std::shared_ptr<IScreens>& screen) {
        manager->setScreen(screen);
        frames(kSwitchFrames);
        ASSERT_EQ(manager->getScreen(), screen);
    }

    std::shared_ptr<CustomClip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<CustomClip>(find(name));
    }
    std::shared_ptr<CustomButton> button(const std::string& name) const {
        return std::dynamic_pointer_cast<CustomButton>(find(name));
    }
    std::string text(const std::string& key) const {
        auto t = std::dynamic_pointer_cast<CustomTextfield>(find(key));
        EXPECT_TRUE(t) << key;
        return t ? t->text() : "(missing)";
    }
    int frameOf(const std::string& name) const {
        auto c = clip(name);
        EXPECT_TRUE(c) << name;
        return c ? c->currentFrame() : -1;
    }
    // Plain and touchable, or grey (saturation -1) and deaf; anything between is a fault.
    enum class Look { Plain, Grey, Mixed };
    Look look(const std::string& name) const {
        auto b = button(name);
        EXPECT_TRUE(b) << name;
        if (!b || !b->filter()) return Look::Mixed;
        const auto& matrix = b->filter()->matrix();
        const auto& m = matrix.m;
        // Grey: every colour row takes the same mix of r, g and b.
        const bool grey = m[0] == m[5] && m[5] == m[10] && m[1] == m[6] && m[6] == m[11] && m[2] == m[7] &&
                          m[7] == m[12] && m[0] < 1;
        if (matrix == gyrfal::ColorMatrix() && b->touchable()) return Look::Plain;
        if (grey && !b->touchable()) return Look::Grey;
        return Look::Mixed;
    }

    // The game's save store (the run's memory store of that name).
    static std::shared_ptr<runtime::MemoryLocalStore> saveStore() {
        auto store = std::dynamic_pointer_cast<runtime::MemoryLocalStore>(runtime::openLocalStore("Vardemont"));
        EXPECT_TRUE(store);
        return store;
    }
    // The slot record as the store last wrote it out (not what memory holds).
    const runtime::Record* written() const {
        auto store = saveStore();
        if (!store) return nullptr;
        auto* cookie = store->stored().find("cookie");
        auto* entry = cookie && cookie->record() ? cookie->record()->find("key_" + kSlot) : nullptr;
        return entry ? entry->record() : nullptr;
    }
    std::optional<double> writtenNumber(const std::string& field) const {
        auto* r = written();
        auto* v = r ? r->find(field) : nullptr;
        return v ? v->number() : std::nullopt;
    }
    std::optional<std::string> writtenText(const std::string& field) const {
        auto* r = written();
        auto* v = r ? r->find(field) : nullptr;
        return v && v->text() ? std::optional<std::string>(*v->text()) : std::nullopt;
    }
    int writes() const {
        auto store = saveStore();
        return store ? store->writes() : 0;
    }
    // Taps the centre of the element `times` times within one frame, as a fast finger would.
    void tapsInOneFrame(const std::string& name, int times) {
        auto r = bounds(name);
        for (int i = 0; i < times; ++i) {
            pointer(runtime::BackendEvent::Kind::PointerDown, r.x + r.width / 2, r.y + r.height / 2);
            pointer(runtime::BackendEvent::Kind::PointerUp, r.x + r.width / 2, r.y + r.height / 2);
        }
        frames(1);
    }
};

}  // namespace screens_test
