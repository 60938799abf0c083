// A medal: the medals file's (property and levels 0 to 4) or a player's or battle level's
// (a level).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/Value.h"
#include "vo/LevelMedalVO.h"

class MedalVO {
public:
    std::string id;
    double level = 0;
    std::string property;
    std::string block;  // no rules file fills it
    std::map<double, std::shared_ptr<LevelMedalVO>> levels;

    void addLevel(std::shared_ptr<LevelMedalVO> level);
    // The stored level, or null.
    std::shared_ptr<LevelMedalVO> getLevelMedalVO(double level) const;
    runtime::Value field(const std::string& name) const;
};
