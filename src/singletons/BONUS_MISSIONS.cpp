// Star bookkeeping of the bonus missions.
#include "singletons/BONUS_MISSIONS.h"

#include "settings/GV.h"

void BONUS_MISSIONS::checkBonusMissions(std::vector<std::shared_ptr<CustomClip>> clips) {
    _clips = std::move(clips);
    _nStars = 0;
    GV::starsTotal += _nStars;
}
