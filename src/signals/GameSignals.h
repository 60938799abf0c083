// The battle's event bus: one typed signal per event, dispatched synchronously in
// registration order. Made once by GV::init and kept in GV::game_signals.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "gyrfal/Geometry.h"
#include "gyrfal/TouchEvent.h"
#include "signal/Signal.h"

class GameSignals {
public:
    // Seconds since the previous frame, while the frame relay runs.
    signals::Signal<double> timer;
    // Every touch that reaches the stage; nothing listens.
    signals::Signal<gyrfal::TouchEvent&> touch;
    signals::Signal<> resetLevel;
    signals::Signal<> gameOver;
    signals::Signal<> startGame;
    signals::Signal<> gyrfalReady;
    // nextRasterization: declared by the design, never made.
    signals::Signal<> completeRasterization;
    // side, block id (or "damage"), value, count (0 books as 1), stage point, and a spell's
    // payment slot 0 to 2 (none: the listener reads it as -1).
    signals::Signal<int, std::string, double, int, std::optional<gyrfal::Point>, std::optional<int>> mana;
    signals::Signal<> magicOn;
    signals::Signal<int, int> damagePhysic;
    signals::Signal<> attackOn;
    signals::Signal<int, int> damageMagic;
    signals::Signal<double> unitActions;
    signals::Signal<std::string> finishAttack;
    signals::Signal<std::string> deathActivateUnits;
    signals::Signal<std::string> blockActivateUnits;
    signals::Signal<std::string> finishAttackClaster;
    signals::Signal<> nextTurn;
    signals::Signal<std::string> deathUnitsFinish;
    signals::Signal<std::string> animationUnitsFinish;
    signals::Signal<std::string> blockUnitsFinish;
    signals::Signal<> xmlLoading;
    signals::Signal<> antiFreez;
    // sound: declared by the design, never made.

    // Drops, on every signal, each listener registered with `owner` (an object's methods, or
    // functions added with it as their owner): one call when that object goes.
    void removeOwner(const void* owner) {
        // Every signal above; a new signal joins here too.
        auto all = std::tie(timer, touch, resetLevel, gameOver, startGame, gyrfalReady, completeRasterization, mana,
                            magicOn, damagePhysic, attackOn, damageMagic, unitActions, finishAttack,
                            deathActivateUnits, blockActivateUnits, finishAttackClaster, nextTurn, deathUnitsFinish,
                            animationUnitsFinish, blockUnitsFinish, xmlLoading, antiFreez);
        std::apply([owner](auto&... signal) { (signal.removeOwner(owner), ...); }, all);
    }
};
