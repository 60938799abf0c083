// The bonus-mission display and star count; in this game only clearAll() is reached.
#pragma once

#include <memory>
#include <vector>

class CustomClip;

class BONUS_MISSIONS {
    struct Token {};

public:
    explicit BONUS_MISSIONS(Token) {}
    static BONUS_MISSIONS& instance();

    // Keeps the six clips (three icons, three check boxes), sets the star count to 0 and adds
    // it to GV::starsTotal.
    void checkBonusMissions(std::vector<std::shared_ptr<CustomClip>> clips);
    void clearAll() {}
    int stars() const { return _nStars; }

private:
    std::vector<std::shared_ptr<CustomClip>> _clips;
    int _nStars = 0;
};
