// A cluster's unit factory: builds the clip of one unit state in a race, sets the action's rate,
// starts the action and places the clip at its layout offset inside the cluster.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ArmyClock;
class UnitAction;

class UnitFabric {
public:
    explicit UnitFabric(std::shared_ptr<ArmyClock> clock) : _clock(std::move(clock)) {}

    // The clip of `state` (Claster's unit states) in `race`, started and placed; null for a text
    // that is no unit state. `loop` is accepted and has no effect. `funcChangeState` goes to
    // attack, walk, block and death clips (only attack and block clips run it).
    std::shared_ptr<UnitAction> addUnit(const std::string& state, bool loop = false,
                                        std::function<void()> funcChangeState = nullptr,
                                        const std::string& race = "");

private:
    std::shared_ptr<ArmyClock> _clock;
};
