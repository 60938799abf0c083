// One cluster of an army: four unit clips of one race (tank, warrior, axe fighter, archer) in a
// container that its row places and walks. It arms itself for the unit signals of one attack
// and counts its four units before it tells its factory that the cluster is done.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gyrfal/DisplayObjectContainer.h"
#include "signal/Signal.h"

class ClasterFabric;
class GameSignals;
class UnitAction;
class UnitFabric;
class ArmyClock;

class Claster : public gyrfal::Sprite {
public:
    // Races.
    static inline const std::string HUMAN = "Human";
    static inline const std::string ORK = "Ork";
    static inline const std::string ELF = "Elf";
    static inline const std::string EVIL = "Evil";
    // Unit kinds, as they appear in texture names and unit signals.
    static inline const std::string TANK = "Tank1";
    static inline const std::string WARRIOR = "Warrior1";
    static inline const std::string AXE = "Axe1";
    static inline const std::string ARCHER = "Archer1";
    // Actions, as they appear in texture names.
    static inline const std::string IDLE = "idle1";
    static inline const std::string IDLE2 = "idle2";
    static inline const std::string ATTACK = "attack1";
    static inline const std::string BLOCK = "block1";
    static inline const std::string DEATH = "death1";
    static inline const std::string WALK = "walk1";
    // Unit states, one per kind and action (the warrior's attack has no digit).
    static inline const std::string IDLE_TANK1 = "idleTank1", IDLE_WARRIOR1 = "idleWarrior1",
                                     IDLE_AXE1 = "idleAxe1", IDLE_ARCHER1 = "idleArcher1";
    static inline const std::string IDLE2_TANK1 = "idle2Tank1", IDLE2_WARRIOR1 = "idle2Warrior1",
                                     IDLE2_AXE1 = "idle2Axe1", IDLE2_ARCHER1 = "idle2Archer1";
    static inline const std::string ATTACK_TANK1 = "attackTank1", ATTACK_WARRIOR1 = "attackWarrior",
                                     ATTACK_AXE1 = "attackAxe1", ATTACK_ARCHER1 = "attackArcher1";
    static inline const std::string BLOCK_TANK1 = "blockTank1", BLOCK_WARRIOR1 = "blockWarrior1",
                                     BLOCK_AXE1 = "blockAxe1", BLOCK_ARCHER1 = "blockArcher1";
    static inline const std::string DEATH_TANK1 = "deathTank1", DEATH_WARRIOR1 = "deathWarrior1",
                                     DEATH_AXE1 = "deathAxe1", DEATH_ARCHER1 = "deathArcher1";
    static inline const std::string WALK_TANK1 = "walkTank1", WALK_WARRIOR1 = "walkWarrior1",
                                     WALK_AXE1 = "walkAxe1", WALK_ARCHER1 = "walkArcher1";

    // Drawing order inside the cluster, back to front.
    static constexpr int TANK_INDEX = 0;
    static constexpr int WARRIROR_INDEX = 1;
    static constexpr int AXE_INDEX = 2;
    static constexpr int ARCHER_INDEX = 3;

    // Seconds from the start of an attack to its sounds.
    static constexpr double soundAttackDelay = 0.2;
    static constexpr double soundBlockDelay = 0.3;
    static constexpr double soundDeathDelay = 1;

    // The kind (TANK ...) and action (IDLE ...) of a unit state; none for any other text.
    struct UnitState {
        std::string kind;
        std::string action;
    };
    static std::optional<UnitState> unitState(const std::string& state);
    // The state of a kind in an action; empty for a pair that has none.
    static std::string stateOf(const std::string& kind, const std::string& action);
    // TANK_INDEX ... of a kind; -1 for any other text.
    static int kindIndex(const std::string& kind);
    static const std::string& kindAt(int index);

    // The cluster keeps its factory without owning it (the factory owns its rows).
    static std::shared_ptr<Claster> create(const std::shared_ptr<ClasterFabric>& factory);
    ~Claster() override;

    // "left" or "right".
    const std::string& sideName() const { return _sideName; }
    void setSideName(const std::string& side) { _sideName = side; }
    int idPosClaster() const { return _idPosClaster; }
    void setIDPositionClaster(int id) { _idPosClaster = id; }
    // Taken at every idle pose.
    const std::string& race() const { return _race; }
    // The unit clip of a kind; null when there is none.
    std::shared_ptr<UnitAction> unit(const std::string& kind) const;

    // Whole-cluster poses, each nothing once the game is over. The idle pose takes the race.
    void idle_all();
    void walk_all();
    void attack_all();
    // All four units fall or raise their shields; the game never calls these.
    void death_all();
    void block_all();

    // Arming for the unit signals of one attack, with the matching sound.
    void deathActivate();
    void blockActivate();
    void finishAttackActivate();

    // Bus handlers: the unit of that kind starts its death or block clip.
    void death(std::string kind);
    void block(std::string kind);
    // Bus handlers that count the four units.
    void finishAttack(std::string kind);
    void finishDeath(std::string kind);
    void finishBlock(std::string kind);

    // One unit into one action; nothing once the game is over. Idle chooses the front or rear
    // pose by the position id.
    void idle_Tank() { setUnit(TANK, IDLE); }
    void idle_Warrior() { setUnit(WARRIOR, IDLE); }
    void idle_Axe() { setUnit(AXE, IDLE); }
    void idle_Archer() { setUnit(ARCHER, IDLE); }
    void walk_Tank() { setUnit(TANK, WALK); }
    void walk_Warrior() { setUnit(WARRIOR, WALK); }
    void walk_Axe() { setUnit(AXE, WALK); }
    void walk_Archer() { setUnit(ARCHER, WALK); }
    void attack_Tank() { setUnit(TANK, ATTACK); }
    void attack_Warrior() { setUnit(WARRIOR, ATTACK); }
    void attack_orkAxe() { setUnit(AXE, ATTACK); }
    void attack_orkArcher() { setUnit(ARCHER, ATTACK); }
    void block_Tank() { setUnit(TANK, BLOCK); }
    void block_Warrior() { setUnit(WARRIOR, BLOCK); }
    void block_Axe() { setUnit(AXE, BLOCK); }
    void block_Archer() { setUnit(ARCHER, BLOCK); }
    void death_Tank() { setUnit(TANK, DEATH); }
    void death_orkWarrior() { setUnit(WARRIOR, DEATH); }
    void death_Axe() { setUnit(AXE, DEATH); }
    void death_Archer() { setUnit(ARCHER, DEATH); }
    void setUnit(const std::string& kind, const std::string& action);

    // Removes the four unit clips, drops the unit factory and this cluster's bus listeners.
    void clearAll();

private:
    using UnitSignal = signals::Signal<std::string> GameSignals::*;

    Claster() = default;
    void arm(const std::string& sound, double delay, UnitSignal answerOn, void (Claster::*answer)(std::string),
             UnitSignal countOn, void (Claster::*count)(std::string));
    void answer(const std::string& kind, const std::string& action);
    void allUnits(const std::string& action);
    void playLater(const std::string& soundPrefix, double seconds);
    std::shared_ptr<ArmyClock> clock() const;

    std::weak_ptr<ClasterFabric> _factory;
    std::shared_ptr<UnitFabric> _unitFabric;
    std::array<std::shared_ptr<UnitAction>, 4> _units;
    std::string _sideName;
    std::string _race;
    int _idPosClaster = 0;
    int _attacks = 0, _deaths = 0, _blocks = 0;
};
