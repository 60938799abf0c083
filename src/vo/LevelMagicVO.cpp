// Field lookup by name of a spell level.
#include "vo/LevelMagicVO.h"

runtime::Value LevelMagicVO::field(const std::string& name) const {
    if (name == "id") return id;
    if (name == "value") return value;
    if (name == "cost") return cost;
    if (name == "manna") return manna;
    return {};
}
