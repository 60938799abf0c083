// A named upgrade parameter with a bonus; nothing fills it.
#pragma once

#include <string>

class PlayerParamVO {
public:
    std::string name;
    std::string value;
    int bonus = 0;
};
