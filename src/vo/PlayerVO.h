// A side of the players file (start fractions, coins, default spells, start levels), and the
// game's vocabulary: magic, spell, medal and block names and the rule property names.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "vo/MagicVO.h"
#include "vo/MedalVO.h"

class PlayerVO {
public:
    // Magic names.
    static inline const std::string MAGIC_FIRE = "fire";
    static inline const std::string MAGIC_WATER = "water";
    static inline const std::string MAGIC_EARTH = "earth";
    // Spell ids.
    static inline const std::string SPELL_RANDOM = "random";
    static inline const std::string SPELL_BOOM = "boom";
    static inline const std::string SPELL_REPLACE = "replace";
    static inline const std::string SPELL_ANTIFREEZ = "antifreez";
    static inline const std::string SPELL_FREEZ = "freez";
    static inline const std::string SPELL_SUPER_MANA = "super_mana";
    // Spell keys: magic, colon, spell.
    static inline const std::string FIRE_RANDOM = "fire:random";
    static inline const std::string FIRE_BOOM = "fire:boom";
    static inline const std::string FIRE_REPLACE = "fire:replace";
    static inline const std::string WATER_RANDOM = "water:random";
    static inline const std::string WATER_BOOM = "water:boom";
    static inline const std::string WATER_REPLACE = "water:replace";
    static inline const std::string EARTH_RANDOM = "earth:random";
    static inline const std::string EARTH_BOOM = "earth:boom";
    static inline const std::string EARTH_REPLACE = "earth:replace";
    // Medal ids.
    static inline const std::string MEDAL_ATTACK = "attack";
    static inline const std::string MEDAL_BLOCK = "block";
    static inline const std::string MEDAL_FIRE = "fire";
    static inline const std::string MEDAL_WATER = "water";
    static inline const std::string MEDAL_EARTH = "earth";
    static inline const std::string MEDAL_VAMPIRE = "vampire";
    static inline const std::string VAMPIRE = "vampire";
    // Block ids; the defence block is spelt with an s.
    static inline const std::string BLOCK_ATTACK = "block_attack";
    static inline const std::string BLOCK_DEFENCE = "block_defense";
    static inline const std::string BLOCK_FIRE = "block_fire";
    static inline const std::string BLOCK_WATER = "block_water";
    static inline const std::string BLOCK_EARTH = "block_earth";
    static inline const std::string BLOCK_UNI = "block_uni";
    static inline const std::string BLOCK_EVIL = "evil";
    static inline const std::string BLOCK_FREEZ = "block_freez";
    static inline const std::string DAMAGE_CALCULATION = "damage";
    // Property names of the rules files and records.
    static inline const std::string TAG_ID = "id";
    static inline const std::string TAG_LEVEL = "level";
    static inline const std::string TAG_TYPE = "type";
    static inline const std::string TAG_BACKGROUND = "background";
    static inline const std::string AI = "ai";
    static inline const std::string TAG_ATTACK = "attack";
    static inline const std::string TAG_LIFE = "life";
    static inline const std::string TAG_DEFENCE = "defence";
    static inline const std::string TAG_COINS = "coins";
    static inline const std::string TAG_FRAME = "frame";
    static inline const std::string TAG_SCORE = "score";
    static inline const std::string TAG_KOEF = "koef";
    static inline const std::string TAG_COST = "cost";
    static inline const std::string TAG_VALUE = "value";
    static inline const std::string TAG_MANNA = "manna";
    static inline const std::string TAG_PROPERTY = "property";
    static inline const std::string TAG_NAME = "name";
    static inline const std::string TAG_MEDAL = "medal";
    static inline const std::string BLOCK = "block";
    static inline const std::string HUMANS = "humans";
    static inline const std::string ORKS = "orks";
    static inline const std::string ELFS = "elfs";
    static inline const std::string EVILS = "evils";

    std::string id;
    double attack = 0;
    double life = 0;
    double defence = 0;
    double frame = 0;
    double coins = 0;
    std::vector<std::string> activeSpells;
    std::map<std::string, std::shared_ptr<MagicVO>> magics;
    std::map<std::string, std::shared_ptr<MedalVO>> medals;

    // Store under the record's id; a later one with the same id replaces the earlier.
    void addMagic(std::shared_ptr<MagicVO> magic);
    void addMedal(std::shared_ptr<MedalVO> medal);
    // Level of that spell; 0 when the magic or the spell is missing.
    double getSpellLevel(const std::string& magicName, const std::string& spellName) const;
    // Level of that medal; 0 when the record does not list it.
    double getMedalLevel(const std::string& medalName) const;
    std::shared_ptr<MagicVO> getMagic(const std::string& id) const;
    std::shared_ptr<MedalVO> getMedal(const std::string& id) const;
    int getActiveSpell(const std::string& magicName, const std::string& spell) const;

    // The field named `name` ("id", "attack", "life", "defence", "frame", "coins").
    runtime::Value field(const std::string& name) const;
};
