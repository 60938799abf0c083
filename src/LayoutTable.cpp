// Reads the layout table's XML into the record form of the design tool's table.
#include "LayoutTable.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"

namespace {

// Null stands for a missing attribute and for text that does not begin with a number. strtod stops
// at the first character it cannot use, so "12px" gives 12 and "px" gives null.
runtime::Value numberOrNull(const pugi::xml_attribute& a) {
    if (!a) return nullptr;
    const char* s = a.value();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s) return nullptr;
    return v;
}

// An attribute that is present but empty gives "", not null.
runtime::Value textOrNull(const pugi::xml_attribute& a) { return a ? runtime::Value(std::string(a.value())) : runtime::Value(); }

// The one texture attribute fills both id and idTexture. The text field is an empty record, not
// null, the same form LayoutHarvest writes for a record without a style.
runtime::Value pictureRecord(const pugi::xml_node& n) {
    runtime::Record r;
    r.set("nameClip", textOrNull(n.attribute("key")));
    r.set("id", textOrNull(n.attribute("texture")));
    r.set("idTexture", textOrNull(n.attribute("texture")));
    r.set("x", numberOrNull(n.attribute("x")));
    r.set("y", numberOrNull(n.attribute("y")));
    r.set("text", runtime::Record{});
    r.set("childName", nullptr);
    r.set("sectorName", nullptr);
    return r;
}

// The position goes into the style and the record's own x and y stay null, matching the loose-text
// records that LayoutHarvest::parseFrames makes.
runtime::Value textRecord(const pugi::xml_node& n) {
    runtime::Record style;
    style.set("align", textOrNull(n.attribute("align")));
    // Exactly "true" means bold; "True", "1" or a missing attribute do not.
    style.set("bold", std::string(n.attribute("bold").value()) == "true");
    const char* color = n.attribute("color").value();
    // Base 0 lets the prefix choose the notation: "0xFF0000" gives 16711680, "255" gives 255, and
    // a leading 0 means octal. A missing attribute reads as "", which gives 0.
    style.set("color", static_cast<std::int64_t>(std::strtoll(color, nullptr, 0)));
    style.set("height", numberOrNull(n.attribute("height")));
    style.set("name", nullptr);
    style.set("size", static_cast<std::int64_t>(n.attribute("size").as_llong(0)));
    style.set("width", numberOrNull(n.attribute("width")));
    style.set("x", numberOrNull(n.attribute("x")));
    style.set("y", numberOrNull(n.attribute("y")));
    runtime::Record r;
    r.set("nameClip", textOrNull(n.attribute("key")));
    r.set("id", textOrNull(n.attribute("key")));
    r.set("idTexture", nullptr);
    r.set("x", nullptr);
    r.set("y", nullptr);
    r.set("text", std::move(style));
    r.set("childName", nullptr);
    r.set("sectorName", nullptr);
    return r;
}

}  // namespace

// A text that does not parse gives an empty map, with no partial records. So does one without a
// "layout" root, but without a log line.
runtime::Value LayoutTable::parse(const std::string& xml) {
    runtime::Map table;
    pugi::xml_document doc;
    auto result = doc.load_string(xml.c_str());
    if (!result) {
        runtime::debugLog(std::string("LayoutTable.parse() the layout table does not parse: ") + result.description());
        return table;
    }
    for (auto n : doc.child("layout").children()) {
        std::string kind = n.name();
        // Other elements, and comments if the parser keeps them, are passed over silently.
        if (kind != "picture" && kind != "text") continue;
        std::string key = n.attribute("key").value();
        if (key.empty()) {
            runtime::debugLog("LayoutTable.parse() a " + kind + " record without a key; skipped");
            continue;
        }
        // When a key occurs twice, the later element replaces the earlier one.
        table.insert_or_assign(key, kind == "picture" ? pictureRecord(n) : textRecord(n));
    }
    return table;
}

const runtime::Value& LayoutTable::screenParams() {
    // The initialiser runs on the first call, and its result is kept even when the file is absent,
    // so a failure is not retried. The returned reference stays valid until the program's static
    // objects are destroyed.
    static const runtime::Value table = [] {
        auto file = runtime::embeddedFile(FILE);
        if (!file) {
            runtime::debugLog(std::string("LayoutTable.screenParams() ") + FILE + " is not built in");
            return runtime::Value(runtime::Map{});
        }
        return parse(std::string(*file));
    }();
    return table;
}
