// One block kind of the blocks file: what a cleared block adds and its score points.
#pragma once

#include <string>

#include "runtime/Value.h"

class BlockVO {
public:
    std::string id;
    std::string property;
    double value = 0;
    double score = 0;

    runtime::Value field(const std::string& name) const;
};
