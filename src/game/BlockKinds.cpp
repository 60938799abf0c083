// Kind table of the board: names, ids and the level weights kept in GV.
#include "game/BlockKinds.h"

#include <algorithm>
#include <utility>

#include "settings/GV.h"

namespace {
// Ties each kind text to its block id in one static table that idOf and kindOf scan in opposite
// directions, with separate lists for the draw order and for membership. Matching is by text, so a
// lookup that finds nothing ends in nullopt or, for weights, in 0. The table and lists are built
// on first use, so GV's kind constants must be initialised before then.
const std::array<std::pair<const std::string*, const char*>, 8>& table() {
    static const std::array<std::pair<const std::string*, const char*>, 8> t{{
        {&BlockKinds::ATTACK, "block_attack"},
        {&BlockKinds::DEFENCE, "block_defense"},
        {&BlockKinds::FIRE, "block_fire"},
        {&BlockKinds::WATER, "block_water"},
        {&BlockKinds::EARTH, "block_earth"},
        {&BlockKinds::EVIL, "evil"},
        {&BlockKinds::UNI, "block_uni"},
        {&BlockKinds::FREEZ, "block_freez"},
    }};
    return t;
}
}  // namespace

const std::array<std::string, 6>& BlockKinds::drawn() {
    // The order is part of the rules: each candidate takes its own random number in turn, so
    // reordering gives other blocks for the same seed.
    static const std::array<std::string, 6> kinds{ATTACK, WATER, EARTH, FIRE, DEFENCE, EVIL};
    return kinds;
}

const std::array<std::string, 8>& BlockKinds::all() {
    static const std::array<std::string, 8> kinds{ATTACK, DEFENCE, FIRE, WATER, EARTH, EVIL, UNI, FREEZ};
    return kinds;
}

bool BlockKinds::isKind(const std::string& kind) {
    const auto& a = all();
    return std::find(a.begin(), a.end(), kind) != a.end();
}

std::optional<std::string> BlockKinds::idOf(const std::string& kind) {
    for (const auto& [k, id] : table())
        if (*k == kind) return std::string(id);
    return std::nullopt;
}

std::optional<std::string> BlockKinds::kindOf(const std::string& id) {
    for (const auto& [k, i] : table())
        if (id == i) return *k;
    return std::nullopt;
}

// Reads GV on each call and keeps no copy, so a changed level weight counts from the next draw.
double BlockKinds::weightOf(const std::string& kind) {
    if (kind == ATTACK) return GV::koefAttack;
    if (kind == DEFENCE) return GV::koefDefense;
    if (kind == FIRE) return GV::koefFire;
    if (kind == WATER) return GV::koefWater;
    if (kind == EARTH) return GV::koefEarth;
    if (kind == EVIL) return GV::koefEvil;
    return 0;
}
