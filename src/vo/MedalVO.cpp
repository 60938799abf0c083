// Levels and field lookup of a medal record.
#include "vo/MedalVO.h"

// Keeps a medal's levels in a map keyed by their numeric id. The key is copied on adding, so
// changing a stored level's id later does not move its entry.
void MedalVO::addLevel(std::shared_ptr<LevelMedalVO> l) {
    if (!l) return;
    double key = l->id;
    levels[key] = std::move(l);
}

std::shared_ptr<LevelMedalVO> MedalVO::getLevelMedalVO(double l) const {
    auto it = levels.find(l);
    return it == levels.end() ? nullptr : it->second;
}

runtime::Value MedalVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "level") return level;
    if (n == "property") return property;
    if (n == "block") return block;
    return {};
}
