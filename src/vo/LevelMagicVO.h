// One level of a spell in the magic file: its value (a count or a mask text), price and mana.
#pragma once

#include <string>

#include "runtime/Value.h"

class LevelMagicVO {
public:
    double id = 0;
    std::string value;
    double cost = 0;
    double manna = 0;

    // The field named `name` ("id", "value", "cost", "manna"); null for another name.
    runtime::Value field(const std::string& name) const;
};
