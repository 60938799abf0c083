// A spell effect's record: part of the record set, though nothing in the game creates, fills or
// reads one.
#pragma once

#include <string>

class EffectVO {
public:
    std::string id;
    std::string name;
    int action_value = 0;
    int yellow = 0;
    int blue = 0;
    int green = 0;
    int player = 0;
    int damage = 0;
    bool reverseTurn = false;
};
