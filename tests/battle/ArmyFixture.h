// The armies on a battle layer as the battle screen builds them: the screen chain with the shipped
// atlases and layout table, the rules parsed, the event bus, the level's background, five
// clusters a side (or as many as a test asks for) and the front strip. An attack is played the
// way the attack object plays it: unitActions out, the damage taken from the defender's life on
// nextTurn. Records unit signals, sounds and nextTurns with the frame clock's time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "screens/ScreensTestEnv.h"

#include "game/fabrics/ArmyClock.h"
#include "game/fabrics/Claster.h"
#include "game/fabrics/ClasterFabric.h"
#include "game/units/UnitAction.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "vo/RuleText.h"

namespace army_test {

struct Heard {
    double t;          // frame-clock seconds since the attack began
    std::string what;  // signal or sound id
    std::string arg;
};

class ArmyFixture : public screens_test::ScreensTest {
public:
    static constexpr double kStep = 1.0 / 60;

    // A fresh run and the battle layer. With `gl`, false (the test skips) when there is no
    // offscreen GL.
    bool startBattleRun(bool gl = false) {
        if (!start(screens_test::Build::Installed, {}, gl)) return false;
        GV::gamesettings = std::make_shared<GameSettings>();
        auto parsed = GV::gamesettings->parseXML();
        EXPECT_TRUE(parsed.ok) << parsed.file << ": " << parsed.message;
        GV::game_signals = std::make_shared<GameSignals>();
        return true;
    }

    // One battle of the player's side against level `level`'s army, built the way the battle
    // screen builds it; `left` and `right` clusters on each side (five in play).
    void buildBattle(const std::string& side, int level, int left = 5, int right = 5, double life = 1000) {
        GV::playerClassID = side;
        GV::currentLevel = level;
        GV::isGameOver = false;
        GV::isTurnPlayer = true;
        GV::valueDefaultLifeLeft = GV::valueDefaultLifeRight = static_cast<int>(life);
        GV::valueLifeLeft = GV::valueLifeRight = life;
        auto layer = manager->container();
        layer->removeChildren(0, -1, true);
        env->clearLog();
        heard.clear();
        const std::string bg =
            "AssetScreenGameBG" +
            RuleText::of(GV::gamesettings->getPropertyLevelEnemy(level, "background")).value_or("1");
        GV::elementsCreator->addImage(bg, *layer);
        fabric = std::make_shared<ClasterFabric>(&battleTag);
        GV::clasterFabric = fabric;
        for (int i = 0; i < left; ++i) fabric->addClaster(ClasterFabric::LEFT);
        for (int i = 0; i < right; ++i) fabric->addClaster(ClasterFabric::RIGHT);
        GV::elementsCreator->addImage(bg + "_front", *layer);
        GV::game_signals->nextTurn.add(
            [this] {
                ++nextTurns;
                nextTurnTimes.push_back(clock() - t0);
            },
            this);
    }

    // The battle screen's teardown of the armies: the exit sets the flag, remove runs twice.
    void leaveBattle() {
        GV::isGameOver = true;
        for (int i = 0; i < 2; ++i) {
            GV::clasterFabric.reset();
            if (fabric) fabric->clearAll();
            manager->juggler()->removeByOwner(&battleTag);
        }
    }

    // As the attack does: waits once for nextTurn, sends the damage, and on nextTurn takes it
    // from the defender's life (never below 0).
    void attack(double damage) {
        t0 = clock();
        heard.clear();
        env->clearLog();
        const bool human = GV::isTurnPlayer;
        hearUnits();
        GV::game_signals->nextTurn.addOnce(
            [this, damage, human] {
                double& life = human ? GV::valueLifeRight : GV::valueLifeLeft;
                life = std::max(0.0, life - damage);
            },
            this);
        GV::game_signals->unitActions.dispatch(damage);
    }

    // Steps frames for `seconds` of the frame clock, recording the sounds played.
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < n; ++i) {
            frames(1);
            for (auto& line : env->lines()) {
                const std::string key = "SOUND_MANAGER.soundPlay(id) ";
                if (line.rfind(key, 0) != 0) continue;
                auto id = line.substr(key.size());
                id = id.substr(0, id.find(' '));
                heard.push_back({clock() - t0, "sound", id});
            }
            env->clearLog();
        }
    }
    // Hears every unit signal from now on (until the armies drop the listeners).
    void hearAll() {
        auto& b = *GV::game_signals;
        auto hear = [this](const char* what) {
            return [this, what](std::string kind) { heard.push_back({clock() - t0, what, kind}); };
        };
        b.finishAttack.add(hear("finishAttack"), this);
        b.deathActivateUnits.add(hear("deathActivateUnits"), this);
        b.blockActivateUnits.add(hear("blockActivateUnits"), this);
        b.deathUnitsFinish.add(hear("deathUnitsFinish"), this);
        b.blockUnitsFinish.add(hear("blockUnitsFinish"), this);
        b.finishAttackClaster.add(hear("finishAttackClaster"), this);
    }
    double clock() const { return manager->juggler()->elapsedTime(); }

    // Picture runs: the frame as drawn, also written to build/pictures/ for a person to look at.
    using Pixels = std::vector<std::uint8_t>;
    Pixels shoot(const std::string& file) {
        Pixels px;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->readPixels(px, w, h));
        EXPECT_EQ(w, 1024);
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + file, px, w, h));
        return px;
    }
    // Pixels of the design rectangle that differ clearly between two shots.
    static int changed(const Pixels& a, const Pixels& b, gyrfal::Rectangle r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 1024 + x) * 4;
                n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
            }
        return n;
    }

    int nextTurns = 0;
    std::vector<double> nextTurnTimes;
    std::vector<Heard> heard;
    std::vector<Heard> of(const std::string& what) const {
        std::vector<Heard> out;
        for (auto& h : heard)
            if (h.what == what) out.push_back(h);
        return out;
    }

    // The unit of a kind in a cluster, and the action its clip shows.
    static std::string actionOf(const Claster& c, const std::string& kind) {
        auto u = c.unit(kind);
        if (!u) return "";
        auto s = Claster::unitState(u->type());
        return s ? s->action : "";
    }
    static bool allIn(const Claster& c, const std::string& action) {
        for (auto* k : {&Claster::TANK, &Claster::WARRIOR, &Claster::AXE, &Claster::ARCHER})
            if (actionOf(c, *k) != action) return false;
        return true;
    }

    int battleTag = 0;  // the battle's owner tag
    std::shared_ptr<ClasterFabric> fabric;
    double t0 = 0;

private:
    // The clusters drop every listener of these signals when their four units are done, so
    // each attack listens afresh.
    void hearUnits() {
        auto& b = *GV::game_signals;
        for (auto* s : {&b.deathUnitsFinish, &b.blockUnitsFinish, &b.finishAttackClaster}) s->removeOwner(this);
        auto hear = [this](const char* what) {
            return [this, what](std::string kind) { heard.push_back({clock() - t0, what, kind}); };
        };
        b.deathUnitsFinish.add(hear("deathUnitsFinish"), this);
        b.blockUnitsFinish.add(hear("blockUnitsFinish"), this);
        b.finishAttackClaster.add(hear("finishAttackClaster"), this);
    }
};

}  // namespace army_test
