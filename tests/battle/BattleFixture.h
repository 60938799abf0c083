// Whole battles on the headless display: the screen chain with the shipped atlases, layout table
// and rules, the event bus and the battle clock, a fresh profile of a side, and the battle screen
// entered the way the map enters it (the screen manager's switch). Boards are set as rows of
// letters (battle_test::kindOf); `mana` and `gameOver` are recorded as they go out.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "screens/ScreensTestEnv.h"

#include "battle/BoardTestEnv.h"
#include "game/Puzzle.h"
#include "language/InitLanguage.h"
#include "managers/ManagerPuzzle.h"
#include "proxy/TimerProxy.h"
#include "saves/SaveGame.h"
#include "screens/ScreenGame.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomTextfield.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/POPUP.h"
#include "util/NumberUtilities.h"

namespace battle_test {

// No line; the human's one move is (0,1) with (0,2), a row of water; the computer has that one
// and no other.
inline const std::vector<std::string> kQuiet = {"DWFWWA", "AWDEED", "EADDFA", "EFWAWF", "WDWAWD", "DAEDFE"};

class BattleFixture : public screens_test::ScreensTest {
public:
    static constexpr double kStep = 1.0 / 60;

    void SetUp() override { ASSERT_TRUE(startRun()); }
    void TearDown() override {
        NumberUtilities::setSource({});
        ScreensTest::TearDown();
    }

    // With `gl` the battle is drawn through the GL renderer offscreen (false when there is none).
    bool startRun(bool gl = false) {
        if (!start(screens_test::Build::Installed, {}, gl)) return false;
        InitLanguage::ini();
        GV::gamesettings = std::make_shared<GameSettings>();
        auto parsed = GV::gamesettings->parseXML();
        EXPECT_TRUE(parsed.ok) << parsed.file << ": " << parsed.message;
        GV::game_signals = std::make_shared<GameSignals>();
        GV::global_timer = std::make_shared<TimerProxy>(display->stage());
        listen();
        return parsed.ok;
    }

    // A fresh profile of `side` (its spells replaced by `spells` and its spell levels by
    // `spellLevels` where given) and the battle of `level`, entered through the screen manager.
    void enterBattle(const std::string& side, int level, const std::vector<std::string>& spells = {},
                     const std::map<std::string, int>& spellLevels = {}) {
        GV::activeSlot = GV::ASSET_SLOT1;
        SaveGame::instance().newProfile(side);
        std::optional<std::string>* slots[3] = {&GV::activeSpell1, &GV::activeSpell2, &GV::activeSpell3};
        for (std::size_t i = 0; i < spells.size() && i < 3; ++i) *slots[i] = spells[i];
        for (const auto& [key, l] : spellLevels) GV::dicPlayerSpellLevel[key] = l;
        GV::currentLevel = level;
        manager->setScreen(manager->getScreenGame());
        frames(kSwitchFrames);
        screen = std::dynamic_pointer_cast<ScreenGame>(manager->getScreenGame());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->battleOwner());
        mana.clear();
        gameOvers = 0;
        env->clearLog();
    }

    ManagerPuzzle& board() { return *screen->managerPuzzle(); }

    // Every block replaced by the kinds of `rows`.
    void setBoard(const std::vector<std::string>& rows) {
        auto& puzzle = Puzzle::instance();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                auto cell = puzzle.getBoxByField(r, c);
                puzzle.deleteBox(*cell);
                puzzle.addNewBoxByType(kindOf(rows[r][c]), cell->point);
            }
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int r = 0; r < 6; ++r) {
            std::string row;
            for (int c = 0; c < 6; ++c) row += letterOf(Puzzle::instance().getBoxByField(r, c)->typeName);
            out.push_back(row);
        }
        return out;
    }

    void runSeconds(double seconds) { frames(static_cast<int>(std::lround(seconds / kStep))); }
    // Frames until `done` holds, at most `limit` seconds of battle; false when it never did.
    template <class Done>
    bool runUntil(Done done, double limit = 60) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    std::shared_ptr<CustomClip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<CustomClip>(find(name));
    }
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<CustomTextfield>(find(name));
        return t ? t->text() : "(none: " + name + ")";
    }
    int linesWith(const std::string& part) const { return env ? env->loggedCount(part) : 0; }
    int sounds(const std::string& id) const { return linesWith("SOUND_MANAGER.soundPlay(id) " + id); }
    int achievements(const std::string& name) const { return linesWith("GAME_ENGINE.sendAchiev(id) " + name); }

    // A tap through the real touch path at a design point (the window is 1024 x 768).
    void tapAt(gyrfal::Point p) { tap(p.x, p.y); }
    gyrfal::Point cellPoint(int row, int col) const {
        return {ScreenGame::FIELD_X + col * 71 + 35.5f, ScreenGame::FIELD_Y + row * 71 + 35.5f};
    }

    using Mana = BoardTest::Mana;
    std::vector<Mana> mana;
    int gameOvers = 0;
    std::shared_ptr<ScreenGame> screen;

private:
    void listen() {
        GV::game_signals->mana.add(
            [this](int side, std::string id, double value, int count, std::optional<gyrfal::Point>,
                   std::optional<int>) { mana.push_back({side, id, value, count}); },
            this);
        GV::game_signals->gameOver.add([this] { ++gameOvers; }, this);
    }
};

}  // namespace battle_test
