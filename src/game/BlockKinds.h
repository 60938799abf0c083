// The eight block kinds of the board, the order every weighted draw follows, the block id of
// each kind and the level weight of each drawn kind. No display code: the rules use it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "settings/GV.h"

class BlockKinds {
public:
    // Short names for GV's kind constants.
    static constexpr const std::string& ATTACK = GV::ASSET_PUZZLE_BOX_ATTACK;
    static constexpr const std::string& DEFENCE = GV::ASSET_PUZZLE_BOX_DEFENCE;
    static constexpr const std::string& FIRE = GV::ASSET_PUZZLE_BOX_FIRE;
    static constexpr const std::string& WATER = GV::ASSET_PUZZLE_BOX_WATER;
    static constexpr const std::string& EARTH = GV::ASSET_PUZZLE_BOX_EARTH;
    static constexpr const std::string& EVIL = GV::ASSET_PUZZLE_BOX_EVIL;
    static constexpr const std::string& UNI = GV::ASSET_PUZZLE_BOX_UNI;
    static constexpr const std::string& FREEZ = GV::ASSET_PUZZLE_BOX_FREEZ;

    // The six kinds a draw can give, in draw order: attack, water, earth, fire, defence, evil.
    static const std::array<std::string, 6>& drawn();
    // All eight kinds.
    static const std::array<std::string, 8>& all();
    static bool isKind(const std::string& kind);

    // "block_attack", "block_defense", "block_fire", "block_water", "block_earth", "evil",
    // "block_uni", "block_freez"; none for anything else.
    static std::optional<std::string> idOf(const std::string& kind);
    // The reverse of idOf; none for an unknown id.
    static std::optional<std::string> kindOf(const std::string& id);
    // The current level weight of a drawn kind (GV's koef fields); 0 for uni, frozen and
    // anything else.
    static double weightOf(const std::string& kind);
};
