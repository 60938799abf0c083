// Per-battle statistics for bonus missions and the rules that mark missions done in
// GV::arrBonusMissions. Only reset() is reached in this game.
#pragma once

#include <string>
#include <vector>

#include "runtime/Value.h"
#include "util/GameState.h"

class GameStat : public GameSingleton<GameStat> {
public:
    static constexpr int BM_HEALTH = 17, BM_MAGIC_FIRE = 18, BM_MAGIC_ICE = 19, BM_MAGIC_EARTH = 20,
                         BM_MAGIC_PHYSIC = 21, BM_MAGIC_ATTACK_YELLOW = 23, BM_MAGIC_ATTACK_BLUE = 24,
                         BM_MAGIC_ATTACK_GREEN = 25, BM_MAGIC_ATTACK_PHYSIC = 26, BM_MAGIC_ATTACK = 27,
                         BM_MAGIC_DEFENSE_FIRE = 28, BM_MAGIC_DEFENSE_ICE = 29, BM_MAGIC_DEFENSE_EARTH = 30,
                         BM_MAGIC_BLOCK = 31, BM_MAGIC_DEFENSE = 32, BM_ONLY_GREEN = 33, BM_ONLY_BLUE = 34,
                         BM_ONLY_YELLOW = 35, BM_ONLY_PHYSIC = 36, BM_CATAPULT = 37, BM_KNIGHT = 38,
                         BM_ELEFANT = 39, BM_ELEMENTAL_ICE = 40, BM_ELEMENTAL_EARTH = 41, BM_ELEMENTAL_FIRE = 42,
                         BM_WITHOUT_ARROWS = 43, BM_WITHOUT_CHARGES = 44, BM_CHARGE_EARTH = 45, BM_CHARGE_ICE = 46,
                         BM_CHARGE_FIRE = 47, BM_ARROW_FIRE = 48, BM_ARROW_ICE = 49, BM_ARROW_EARTH = 50,
                         BM_HEALTH_MIDDLE = 62, BM_HEALTH_HIGH = 63;

    explicit GameStat(Token) {}

    // Empties the box lists and the used list; the max-mana flags stay.
    void reset();
    void addUsedMagic(int id);
    void addBoxInfo(int side, const std::string& type, int count);
    // Applies the mission rules to `id` and answers its flag afterwards.
    bool setAndReturnStatusMission(int id);
    bool getStatusByMission(int id) const;

    std::vector<runtime::Value> _arrBlueBox, _arrYellowBox, _arrGreenBox, _arrAtackBox;
    bool maxManaBlue = false, maxManaGreen = false, maxManaYellow = false, maxManaAll = false;
    std::vector<int> _arrUsedMagic;

private:
    bool used(int id) const;
};
