// Field lookup by name of a medal level.
#include "vo/LevelMedalVO.h"

runtime::Value LevelMedalVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "cost") return cost;
    if (n == "value") return value;
    if (n == "score") return score;
    return {};
}
