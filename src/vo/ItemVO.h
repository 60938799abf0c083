// One item of the HUD layer's item list: an id and nothing else.
#pragma once

#include <string>

class ItemVO {
public:
    std::string id;
};
