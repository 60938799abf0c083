// The bonus-mission display and star count; in this game only clearAll() is reached.
#pragma once

#include <memory>
#include <vector>

#include "util/GameState.h"

class CustomClip;

class BONUS_MISSIONS : public GameSingleton<BONUS_MISSIONS> {
public:
    explicit BONUS_MISSIONS(Token) {}

    // Keeps the six clips (three icons, three check boxes), sets the star count to 0 and adds
    // it to GV::starsTotal.
    void checkBonusMissions(std::vector<std::shared_ptr<CustomClip>> clips);
    void clearAll() {}
    int stars() const { return _nStars; }

private:
    std::vector<std::shared_ptr<CustomClip>> _clips;
    int _nStars = 0;
};
