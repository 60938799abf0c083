// One locally kept achievement: names, unlocked flag and an optional counter.
#pragma once

#include <string>

class achItem {
public:
    std::string name, title, desc;
    bool active = false;
    int cntNeed = 0;
    int cntCur = 0;
};
