// Entry lookups of a level table record.
#include "vo/LevelsVO.h"

void LevelsVO::addParam(std::shared_ptr<LevelVO> p) {
    if (!p) return;
    double key = p->id;
    params[key] = std::move(p);
}

double LevelsVO::getValueByName(double i) const {
    auto it = params.find(i);
    return it == params.end() ? 0 : it->second->value;
}
