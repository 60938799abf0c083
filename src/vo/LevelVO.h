// A numeric entry of a level table; nothing fills it.
#pragma once

class LevelVO {
public:
    double id = 0;
    double value = 0;
};
