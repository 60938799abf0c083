// Record of a board effect that no rules file fills; kept for the record set of the rules.
#pragma once

#include <string>

class MBEffectVO {
public:
    std::string id, name, action, action_value, yellow, blue, green, price, assetName;
};
