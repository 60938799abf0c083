// A character record that no rules file fills; kept for the record set of the rules.
#pragma once

#include <string>

class CharactersVO {
public:
    std::string name, id, bonus_mission;
    int life = 0, defense = 0, damage = 0, damage_earth = 0, damage_fire = 0, damage_ice = 0;
    int resist_earth = 0, resist_fire = 0, resist_ice = 0;
    double blue = 0, yellow = 0, green = 0, max_blue = 0, max_yellow = 0, max_green = 0;
};
