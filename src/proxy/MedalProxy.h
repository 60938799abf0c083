// Numbering of the six medals (the medal screen's rows), the medal-upgrade alert test and
// the block id of each board block picture.
#pragma once

#include <optional>
#include <string>

#include "util/GameState.h"

class MedalProxy : public GameSingleton<MedalProxy> {
public:
    static constexpr int MEDAL_COUNT = 6;

    explicit MedalProxy(Token) {}

    // "attack", "block", "vampire", "fire", "water", "earth" for ids 0 to 5; none otherwise.
    std::optional<std::string> getNameMedalByID(int id) const;
    // True when a medal below level 4 has a next level the coins cover.
    bool isMedalAvailable() const;
    // The block id of a board block picture name; none for the frozen block and anything else.
    std::optional<std::string> getIDBlock(const std::string& assetName) const;
    // No medal has a point of its own.
    std::optional<std::pair<double, double>> getPointMagicByMedal(const std::string& medalName) const;

    // The profile's level of medal id 0 to 5 (GV's medal fields); 0 outside.
    static double medalLevelOf(int id);
};
