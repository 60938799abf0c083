// Recording library display objects into snapshot records and reading them back.
#include "framework/depositary/virtual/VirtualDisplayObject.h"

using framework::NativeDisplayObject;
using nlohmann::json;

namespace {

// Turns a live display-object tree into nested JSON records and wraps such records in snapshots.
// Recording walks the tree once; buildChildren() then makes a snapshot for each child record, and
// the getters read fields by key with defaults. Records supplied from outside take the same path
// through setObject(). Null, zero, an empty string and false count as no value when deciding
// whether a clip carries parameters.
bool holdsValue(const json& v) {
    if (v.is_null()) return false;
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    if (v.is_boolean()) return v.get<bool>();
    return true;  // objects and lists
}

// The settings a filter of each kind knows; other keys are ignored when rebuilding it.
const std::map<std::string, std::vector<std::string>>& filterSettings() {
    // Built once on first use and kept, so the returned reference and iterators into it stay
    // valid.
    static const std::map<std::string, std::vector<std::string>> s = {
        {"DropShadowFilter",
         {"alpha", "angle", "blurX", "blurY", "color", "distance", "hideObject", "inner", "knockout", "quality",
          "strength"}},
        {"GlowFilter", {"alpha", "blurX", "blurY", "color", "inner", "knockout", "quality", "strength"}},
    };
    return s;
}

}  // namespace

VirtualDisplayObject::VirtualDisplayObject(const framework::NativeObjectPtr& object) {
    // Leaves an empty record: the type then reads as CLIP, numbers as 0 and texts as empty.
    if (!object) return;
    _objStructure = record(object);
    buildChildren();
}

// Needs a non-null object. The rotation is put back after measuring, but a clip is left stopped on
// frame 1.
json VirtualDisplayObject::record(const framework::NativeObjectPtr& object) {
    json r = json::object();
    auto hint = object->getChildByName("hint");
    // The hint's rectangle is taken in the object's coordinates.
    framework::ViewRect b = hint ? hint->boundsInParent(true) : object->bounds(false);
    r["x"] = object->x();
    r["y"] = object->y();
    // The corner of the drawn area in the parent's coordinates, without scale or rotation: an
    // object at x 100 whose bounds start at -20 gives 80.
    r["dxX"] = object->x() + b.x;
    r["dyY"] = object->y() + b.y;
    double rotation = object->rotation();
    // Width and height are measured unrotated, since a turned object reports the size of its
    // enclosing box; the angle is stored separately.
    object->setRotation(0);
    r["w"] = object->width();
    r["h"] = object->height();
    object->setRotation(rotation);
    r["sx"] = object->scaleX();
    r["sy"] = object->scaleY();
    r["r"] = rotation;
    r["cl"] = object->qualifiedClassName();
    r["n"] = object->name();
    auto kind = object->kind();
    // Every other kind is stored as CLIP, but only a real clip gets past the kind check below to
    // frames, parameters and children.
    unsigned t = kind == NativeDisplayObject::Kind::Button ? BUTTON
               : kind == NativeDisplayObject::Kind::TextField ? TEXT
                                                              : CLIP;
    r["t"] = t;
    if (t == TEXT) {
        r["fn"] = object->fontName();
        r["fs"] = object->fontSize();
        r["fc"] = object->fontColor();
        r["fa"] = object->fontAlign();
        r["txt"] = object->text();
        json filters = json::array();
        for (const auto& f : object->filters()) filters.push_back(f);
        r["ff"] = filters;
        return r;
    }
    if (kind != NativeDisplayObject::Kind::Clip) return r;
    // Children depend on the current frame, so the clip is put on its first before they are read.
    object->gotoAndStop(1);
    r["nf"] = object->totalFrames();
    r["ch"] = json::array();
    json params = json::object();
    bool parameterClip = false;
    json p = object->paramsProperty();
    if (holdsValue(p)) {
        // A clip that holds its own parameters among them would hold itself: copy, never link.
        params = p.is_object() ? p : json::object({{"params", p}});
        parameterClip = true;
    }
    json cn = object->classNameProperty();
    if (holdsValue(cn)) {
        params["className"] = cn;
        parameterClip = true;
    }
    json own = object->ownProperties();
    if (own.is_object() && !own.empty()) {
        // Written last, so an own property replaces a parameter or className entry with the same
        // key.
        for (auto& [k, v] : own.items()) params[k] = v;
        parameterClip = true;
    }
    r["pr"] = params;
    // A clip with parameters is recorded as a leaf: its child list stays empty.
    if (parameterClip) return r;
    for (const auto& child : object->children()) {
        if (!child || child->kind() == NativeDisplayObject::Kind::Shape) continue;
        // Drops children such as "instance12" unless they carry a class name. The text is matched
        // anywhere in the name.
        if (child->name().find("instance") != std::string::npos && !holdsValue(child->classNameProperty())) continue;
        r["ch"].push_back(record(child));
    }
    return r;
}

std::shared_ptr<VirtualDisplayObject> VirtualDisplayObject::cloneByObject(const json& record) {
    auto snapshot = std::make_shared<VirtualDisplayObject>();
    snapshot->setObject(record);
    return snapshot;
}

void VirtualDisplayObject::setObject(json record) {
    // Anything but an object is replaced by an empty one, so the look-ups by key always have an
    // object to search.
    _objStructure = record.is_object() ? std::move(record) : json::object();
    buildChildren();
}

void VirtualDisplayObject::buildChildren() {
    // Cleared before the checks, so a new record without children leaves none of the old ones
    // behind.
    _arrChildrens.clear();
    _arrChildrensByName.clear();
    if (type() != CLIP) return;
    auto it = _objStructure.find("ch");
    if (it == _objStructure.end() || !it->is_array()) return;
    for (const auto& child : *it) {
        auto snapshot = cloneByObject(child);
        _arrChildrens.push_back(snapshot);
        // Of children with the same name the last is found by name; the list above keeps them all.
        _arrChildrensByName[snapshot->name()] = snapshot;
    }
}

unsigned VirtualDisplayObject::type() const {
    double t = numberOf("t");
    // Missing or out-of-range values fall back to CLIP, and fractions are cut: 1.9 reads as
    // BUTTON, 3 as CLIP.
    return t >= 0 && t <= 2 ? static_cast<unsigned>(t) : CLIP;
}

json VirtualDisplayObject::params() const {
    auto it = _objStructure.find("pr");
    return it == _objStructure.end() ? json::object() : *it;
}

std::vector<json> VirtualDisplayObject::fontFilters() const {
    std::vector<json> out;
    auto it = _objStructure.find("ff");
    if (it == _objStructure.end() || !it->is_array()) return out;
    for (const auto& entry : *it) {
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) continue;
        auto kind = filterSettings().find(entry["class"].get<std::string>());
        if (kind == filterSettings().end()) continue;
        json filter = {{"class", kind->first}};
        // Copies known settings only, and tests for each first because reading a missing key of a
        // constant JSON object is not allowed.
        for (const auto& key : kind->second)
            if (entry.contains(key)) filter[key] = entry[key];
        out.push_back(filter);
    }
    return out;
}

std::shared_ptr<VirtualDisplayObject> VirtualDisplayObject::getChildrenByName(const std::string& name) const {
    auto it = _arrChildrensByName.find(name);
    return it == _arrChildrensByName.end() ? nullptr : it->second;
}

double VirtualDisplayObject::numberOf(const char* key) const {
    auto it = _objStructure.find(key);
    // A missing key or a value of another type gives 0, so a partial record can be read without
    // exceptions.
    return it != _objStructure.end() && it->is_number() ? it->get<double>() : 0;
}

std::string VirtualDisplayObject::textOf(const char* key) const {
    auto it = _objStructure.find(key);
    return it != _objStructure.end() && it->is_string() ? it->get<std::string>() : std::string();
}
