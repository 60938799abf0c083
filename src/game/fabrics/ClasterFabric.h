// The two armies of one battle: a row of unit clusters per side above the board. It builds the
// rows and plays every physical attack (attack, block or death, fade, walk-up, idle) and then
// sends nextTurn once; it never changes a battle value. One per battle, in GV::clasterFabric.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ArmyClock;
class Claster;
class CustomClip;

class ClasterFabric : public std::enable_shared_from_this<ClasterFabric> {
public:
    static inline const std::string LEFT = "left";
    static inline const std::string RIGHT = "right";
    static constexpr double POS_CLASTER_Y = 110;
    static constexpr double POS_DEATH_Y = 80;
    static constexpr double SHIFT_CLASTER_CENTER = 20;
    static constexpr double SHIFT_CLASTER_ORK = 20;
    static constexpr double SHIFT_CLASTER_HUMAN = -20;
    static constexpr double SHIFT_CLASTER_ELF = -20;
    static constexpr double SHIFT_CLASTER_EVIL = -20;
    static constexpr int CLASTERS = 5;

    // Sets GV::enemyClassID to the current level's army and listens to unitActions. `owner`
    // is the battle's tag: everything the armies put on the frame clock carries it (the
    // factory's own address when none is given). Hold it in a shared_ptr (make_shared): the
    // clusters and the clock's calls keep weak references to it.
    explicit ClasterFabric(const void* owner = nullptr);
    ~ClasterFabric();
    ClasterFabric(const ClasterFabric&) = delete;
    ClasterFabric& operator=(const ClasterFabric&) = delete;

    // One more cluster at the next slot of that row, on top of the screen layer; none once the
    // game is over, for another side name, or without a screen layer.
    std::shared_ptr<Claster> addClaster(const std::string& side);

    // The front cluster of a row (nearest the centre); null for an empty row.
    std::shared_ptr<Claster> activeLeftClaster() const;
    std::shared_ptr<Claster> activeRightClaster() const;
    std::shared_ptr<Claster> frontOf(const std::string& side) const;
    // The rows, front first.
    const std::vector<std::shared_ptr<Claster>>& arrClastersLeft() const { return _left; }
    const std::vector<std::shared_ptr<Claster>>& arrClastersRight() const { return _right; }
    // Where the cluster at index i of a row stands between attacks.
    const std::vector<double>& homeLeft() const { return _homeLeft; }
    const std::vector<double>& homeRight() const { return _homeRight; }

    // unitActions: plays one attack of the side on turn (GV::isTurnPlayer) on the other side.
    void unitsAction(double damage);
    // The damage of the attack being played.
    double damage() const { return _damage; }
    int walking() const { return _walk; }

    // Whether the defender's front cluster dies: when, after the hit, the row holds more
    // clusters than the remaining life calls for (one per fifth of the start life), or when no
    // life remains. Never more than the front dies.
    static bool isKillClaster(double startLife, double life, double damage, std::size_t clusters);

    // The steps after the units' clips.
    void removeDeadClaster(const std::string& side);
    void removeClaster(const std::shared_ptr<Claster>& claster);
    void healthClaster(const std::string& side);
    void moveOutsideClaster();
    void completeWalk();

    // Teardown: the armies' bus listeners (and those of an attack still waiting), both rows,
    // the death clouds and everything on the frame clock. Safe to repeat.
    void clearAll();

    // The race of a row: the player's side on the left, the current level's army on the right.
    static std::string raceOf(const std::string& side);
    const std::shared_ptr<ArmyClock>& clock() const { return _clock; }

private:
    std::vector<std::shared_ptr<Claster>>* row(const std::string& side);
    static double spacing(const std::string& race);
    void showDeathCloud(const Claster& front, const std::string& side);

    std::shared_ptr<ArmyClock> _clock;
    std::vector<std::shared_ptr<Claster>> _left, _right;
    std::vector<double> _homeLeft, _homeRight;
    std::vector<std::weak_ptr<CustomClip>> _clouds;
    int _walk = 0;
    double _damage = 0;
};
