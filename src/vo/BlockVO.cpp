// Field lookup by name of a block kind.
#include "vo/BlockVO.h"

runtime::Value BlockVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "property") return property;
    if (n == "value") return value;
    if (n == "score") return score;
    return {};
}
