// One battle level: the computer's side, skill, backdrop, block weights, its three spells
// (slot n is the n-th magic) and its medal levels.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "vo/MagicVO.h"
#include "vo/MedalVO.h"

class LevelEnemyVO {
public:
    static inline const std::string KOEF_ATTACK = "koefAttack";
    static inline const std::string KOEF_DEFENCE = "koefDefence";
    static inline const std::string KOEF_FIRE = "koefFire";
    static inline const std::string KOEF_WATER = "koefWater";
    static inline const std::string KOEF_EARTH = "koefEarth";
    static inline const std::string KOEF_EVIL = "koefEvil";
    static inline const std::string KOEF_WEAK = "koefWeak";
    static inline const std::string AI = "ai";
    static inline const std::string TYPE = "type";

    int id = 0;
    std::string type;
    double ai = 0;
    std::string background;
    double koefAttack = 0;
    double koefDefence = 0;
    double koefFire = 0;
    double koefWater = 0;
    double koefEarth = 0;
    double koefEvil = 0;
    double koefWeak = 0;
    std::vector<std::shared_ptr<MagicVO>> magics;
    std::map<std::string, std::shared_ptr<MedalVO>> medals;

    void addMagic(std::shared_ptr<MagicVO> magic);
    // The n-th appended magic, counting from 1; null outside 1 to the list's length.
    std::shared_ptr<MagicVO> getMagic(int n) const;
    void addMedal(std::shared_ptr<MedalVO> medal);
    // The computer's level of that medal; 0 when the record does not list it.
    double getMedalLevel(const std::string& medalName) const;
    std::shared_ptr<MedalVO> getMedal(const std::string& id) const;
    // Level of the first listed magic `magicName`'s spell; 0 when missing.
    double getSpellLevel(const std::string& magicName, const std::string& spellName) const;

    // The field named `name` ("id", "type", "ai", "background" and the seven weights).
    runtime::Value field(const std::string& name) const;
};
