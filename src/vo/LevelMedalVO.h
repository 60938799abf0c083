// One level of a medal: its price, the bonus of one popped medal and its score points.
#pragma once

#include <string>

#include "runtime/Value.h"

class LevelMedalVO {
public:
    double id = 0;
    double cost = 0;
    double value = 0;
    double score = 0;

    runtime::Value field(const std::string& name) const;
};
