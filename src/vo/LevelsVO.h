// A level table record with entries by id; nothing creates one.
#pragma once

#include <map>
#include <memory>

#include "vo/LevelVO.h"

class LevelsVO {
public:
    int level = 0;
    double attack = 0, blue = 0, green = 0, yellow = 0;
    std::map<double, std::shared_ptr<LevelVO>> params;

    void addParam(std::shared_ptr<LevelVO> param);
    // The entry's value; 0 when missing.
    double getValueByName(double id) const;
};
