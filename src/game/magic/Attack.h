// One physical attack of the side on turn: the damage (its attack less the enemy's defence, never
// below 0, fraction kept) goes to the armies, and when they have played it (nextTurn) the
// attacker's attack returns to its start value, the damage leaves the defender's life through the
// `mana` signal and the turn passes. Held only by its nextTurn listener.
#pragma once

#include <memory>

class ManagerPuzzle;

class Attack : public std::enable_shared_from_this<Attack> {
public:
    // Computes the damage and starts the armies; the battle's board manager is the one the board
    // model knows at this moment.
    static std::shared_ptr<Attack> create();

    // attack - defence of the two sides as they stand now, 0 at the least.
    static double damageOf(bool humanOnTurn);

    // The end of the armies' play (nextTurn).
    void completeAnimation();

    double damage() const { return _damage; }
    bool human() const { return _human; }

private:
    Attack() = default;
    void start();

    double _damage = 0;
    bool _human = true;
    std::weak_ptr<ManagerPuzzle> _managerPuzzle;
};
