// The built-in layout table (data/layout/elements.xml) in the form GV::deserialization loads:
// a map from layout key to a record of nameClip, id, idTexture, x, y, text, childName and
// sectorName, nulls where the table has none.
#pragma once

#include <string>

#include "runtime/Value.h"

class LayoutTable {
public:
    static constexpr const char* FILE = "layout/elements.xml";
    // Parsed once; an unreadable table is logged and gives an empty map.
    static const runtime::Value& screenParams();
    // The table of an XML text of that format (tests feed their own).
    static runtime::Value parse(const std::string& xml);
};
