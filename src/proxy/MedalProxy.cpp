// Medal table, the affordability test of medal upgrades and the board block ids.
#include "proxy/MedalProxy.h"

#include <cmath>

#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "vo/PlayerVO.h"

// The ids here and in medalLevelOf must keep the same order, since isMedalAvailable pairs name and
// level by id.
std::optional<std::string> MedalProxy::getNameMedalByID(int id) const {
    switch (id) {
        case 0: return PlayerVO::MEDAL_ATTACK;
        case 1: return PlayerVO::MEDAL_BLOCK;
        case 2: return PlayerVO::MEDAL_VAMPIRE;
        case 3: return PlayerVO::MEDAL_FIRE;
        case 4: return PlayerVO::MEDAL_WATER;
        case 5: return PlayerVO::MEDAL_EARTH;
        default: return std::nullopt;
    }
}

// An unknown id reads as level 0, the same as a medal not yet upgraded.
double MedalProxy::medalLevelOf(int id) {
    switch (id) {
        case 0: return GV::medalAttackLevel;
        case 1: return GV::medalBlockLevel;
        case 2: return GV::medalVampireLevel;
        case 3: return GV::medalFireLevel;
        case 4: return GV::medalWaterLevel;
        case 5: return GV::medalEarthLevel;
        default: return 0;
    }
}

bool MedalProxy::isMedalAvailable() const {
    for (int id = 0; id < MEDAL_COUNT; ++id) {
        double level = medalLevelOf(id);
        // The negated test matters for NaN: NaN < 4 is false, so the medal is skipped, whereas
        // level >= 4 would let it through. Level 4 and above have no further upgrade.
        if (!(level < 4)) continue;  // also a level that was never set
        // The price is that of the next level, so a medal at level 2 is checked against the cost
        // of level 3. Dereferencing the name relies on MEDAL_COUNT not exceeding the six ids named
        // above. Without game settings the price is 0.
        double price = GV::gamesettings ? GV::gamesettings->getPropertyMedal(*getNameMedalByID(id), level + 1,
                                                                             PlayerVO::TAG_COST)
                                        : 0;
        // One affordable upgrade is enough, so the remaining medals aren't checked.
        if (GV::coins >= price) return true;
    }
    return false;
}

// Translates a puzzle box asset name into its block id; a name outside the seven gives an empty
// result that the caller must check.
std::optional<std::string> MedalProxy::getIDBlock(const std::string& a) const {
    if (a == GV::ASSET_PUZZLE_BOX_ATTACK) return PlayerVO::BLOCK_ATTACK;
    if (a == GV::ASSET_PUZZLE_BOX_DEFENCE) return PlayerVO::BLOCK_DEFENCE;
    if (a == GV::ASSET_PUZZLE_BOX_WATER) return PlayerVO::BLOCK_WATER;
    if (a == GV::ASSET_PUZZLE_BOX_EARTH) return PlayerVO::BLOCK_EARTH;
    if (a == GV::ASSET_PUZZLE_BOX_FIRE) return PlayerVO::BLOCK_FIRE;
    if (a == GV::ASSET_PUZZLE_BOX_EVIL) return PlayerVO::BLOCK_EVIL;
    if (a == GV::ASSET_PUZZLE_BOX_UNI) return PlayerVO::BLOCK_UNI;
    return std::nullopt;
}

std::optional<std::pair<double, double>> MedalProxy::getPointMagicByMedal(const std::string&) const {
    return std::nullopt;
}
