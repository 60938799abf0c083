// Line-length values of a combination; nothing fills it.
#pragma once

#include <string>

class CombinationsVO {
public:
    std::string name;
    double num3 = 0, num4 = 0, num5 = 0, num6 = 0;
};
