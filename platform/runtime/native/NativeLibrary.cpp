// Builds native trees from the library's JSON description.
#include "runtime/native/NativeLibrary.h"

#include <nlohmann/json.hpp>

#include "runtime/DebugLog.h"
#include "runtime/native/LibraryClip.h"
#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeShape.h"
#include "runtime/native/NativeTextField.h"

namespace runtime {

using nlohmann::json;

// Turns the parsed JSON of a library into fresh object trees on request. parse checks only the
// outer shape and keeps the JSON; build reads an entry each time it is asked for and calls itself
// for nested clips, buttons and button states, with a depth count that ends cycles. The small
// readers below put a fallback in place of a missing or mistyped value, so such a value does not
// stop a build. Trees are new on each call, while decoded pictures stay in one cache shared
// through _data.
struct NativeLibrary::Data {
    json clips = json::object();
    json buttons = json::object();
    // Shared by every copy of the library, so a picture is decoded once however it is reached.
    std::map<std::string, std::shared_ptr<Picture>> pictures;
};

namespace {

// The top call has depth 0 and each nested clip, button or button state adds 1, so depth 16 is
// still built and depth 17 gives null.
constexpr int kMaxDepth = 16;

// Takes a number, cut to its low 24 bits, or six hex digits with or without a leading '#':
// "#FF8000" and 16744448 both give 0xFF8000. The digits are checked before stoul, which throws on
// text it cannot convert.
unsigned colour(const json& j, const char* key, unsigned fallback) {
    // operator[] on a const json must not be given a missing key, so contains comes first here and
    // in the readers below. It is also false when j is not an object.
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (v.is_number_unsigned() || v.is_number_integer()) return static_cast<unsigned>(v.get<long long>()) & 0xFFFFFF;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() == 6 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
            return static_cast<unsigned>(std::stoul(s, nullptr, 16));
    }
    return fallback;
}

float number(const json& j, const char* key, float fallback) {
    if (!j.contains(key) || !j[key].is_number()) return fallback;
    const double v = j[key].get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

std::string text(const json& j, const char* key, const std::string& fallback = "") {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

bool flag(const json& j, const char* key, bool fallback) {
    return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : fallback;
}

// Writes every placement field, using the default where the entry has none, so values set on the
// object earlier are lost, its name included. Filters are appended in the order of the array.
void common(NativeObject& o, const json& j) {
    o.name = text(j, "name");
    o.x = number(j, "x", 0);
    o.y = number(j, "y", 0);
    o.scaleX = number(j, "scaleX", 1);
    o.scaleY = number(j, "scaleY", 1);
    o.rotation = number(j, "rotation", 0);
    o.alpha = number(j, "alpha", 1);
    o.visible = flag(j, "visible", true);
    if (j.contains("filters") && j["filters"].is_array())
        for (const json& f : j["filters"]) {
            if (!f.is_object()) continue;
            NativeFilter nf;
            // Any type other than "glow", a missing one included, becomes a drop shadow.
            nf.kind = text(f, "type") == "glow" ? NativeFilter::Kind::Glow : NativeFilter::Kind::DropShadow;
            nf.color = colour(f, "color", 0);
            nf.alpha = number(f, "alpha", 1);
            // The limits on blur and distance also bound the extra layer the rasteriser makes
            // around a filtered object: at most 64 + 64 + 256 + 2 = 386 pixels of margin on each
            // side.
            nf.blurX = std::clamp(number(f, "blurX", 4), 0.0f, 64.0f);
            nf.blurY = std::clamp(number(f, "blurY", 4), 0.0f, 64.0f);
            nf.strength = std::clamp(number(f, "strength", 1), 0.0f, 16.0f);
            nf.distance = std::clamp(number(f, "distance", nf.kind == NativeFilter::Kind::Glow ? 0.0f : 4.0f), -256.0f, 256.0f);
            nf.angle = number(f, "angle", 45);
            o.filters.push_back(nf);
        }
}

}  // namespace

std::shared_ptr<NativeLibrary> NativeLibrary::parse(std::string_view source, PictureSource pictures, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported through error.
    json j = json::parse(source.begin(), source.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "native library is not a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<Data>();
    // A missing section keeps the empty object from Data; one that is present but not an object,
    // null included, rejects the whole library.
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) {
            error = "native library: \"clips\" is not an object";
            return nullptr;
        }
        data->clips = j["clips"];
    }
    if (j.contains("buttons")) {
        if (!j["buttons"].is_object()) {
            error = "native library: \"buttons\" is not an object";
            return nullptr;
        }
        data->buttons = j["buttons"];
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<NativeLibrary> lib(new NativeLibrary());
    lib->_data = std::move(data);
    lib->_pictures = std::move(pictures);
    return lib;
}

bool NativeLibrary::has(const std::string& name) const {
    return _data->clips.contains(name) || _data->buttons.contains(name);
}

// Clips come first, then buttons; a name used in both sections is listed twice.
std::vector<std::string> NativeLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _data->clips.items()) out.push_back(k);
    for (auto& [k, v] : _data->buttons.items()) out.push_back(k);
    return out;
}

std::shared_ptr<NativeObject> NativeLibrary::create(const std::string& name) const { return build(name, 0); }

void NativeLibrary::registerClasses(ClassRegistry& registry) const {
    // The registry may outlive a caller's handle on the library: each factory keeps a copy.
    auto self = std::make_shared<NativeLibrary>(*this);
    // All the factories hold the same copy, whose _data pointer leads to the same JSON and picture
    // cache as this library.
    for (const auto& n : names())
        registry.registerClass<NativeObject>(n, [self, n]() { return self->create(n); });
}

std::shared_ptr<NativeObject> NativeLibrary::build(const std::string& name, int depth) const {
    if (depth > kMaxDepth) {
        debugLog("NativeLibrary: '" + name + "' nests too deep; the rest is left out");
        return nullptr;
    }
    // Buttons are looked up first, so a name found in both sections gives the button.
    if (_data->buttons.contains(name)) {
        const json& b = _data->buttons[name];
        if (!b.is_object()) return nullptr;
        auto up = build(text(b, "up"), depth + 1);
        auto down = build(text(b, "down"), depth + 1);
        // The up state is required. The down state may be null, since the button then shows its up
        // state while pressed.
        if (!up) return nullptr;
        auto button = NativeButton::create(up, down);
        button->name = name;
        button->className = name;
        return button;
    }
    if (!_data->clips.contains(name)) return nullptr;
    const json& c = _data->clips[name];
    std::vector<LibraryClip::Frame> frames;
    if (c.is_object() && c.contains("frames") && c["frames"].is_array())
        for (const json& f : c["frames"]) {
            // A frame that is not an array is still added, empty, so the frames after it keep
            // their numbers.
            LibraryClip::Frame frame;
            if (f.is_array())
                for (const json& child : f) {
                    if (!child.is_object()) continue;
                    const std::string type = text(child, "type");
                    std::shared_ptr<NativeObject> o;
                    if (type == "rect") {
                        o = NativeShape::create(number(child, "width", 0), number(child, "height", 0),
                                                colour(child, "color", 0), number(child, "fill", 1));
                    } else if (type == "picture") {
                        const std::string file = text(child, "file");
                        auto& cache = _data->pictures;
                        auto it = cache.find(file);
                        std::shared_ptr<Picture> p;
                        if (it != cache.end()) {
                            p = it->second;
                        } else {
                            p = _pictures ? _pictures(file) : nullptr;
                            if (!p) debugLog("NativeLibrary: no picture '" + file + "' for '" + name + "'");
                            // A failed lookup is stored too, so the source is asked, and the log
                            // line written, once per file. The cache can change in this const
                            // method because only the pointer to it is const.
                            cache[file] = p;
                        }
                        o = NativeBitmap::create(p, flag(child, "smoothing", true));
                    } else if (type == "text") {
                        auto t = NativeTextField::create(number(child, "width", 100), number(child, "height", 100));
                        t->text = text(child, "text");
                        t->format.font = text(child, "font", "Arial");
                        t->format.size = number(child, "size", 12);
                        t->format.color = colour(child, "color", 0);
                        t->format.bold = flag(child, "bold", false);
                        const std::string align = text(child, "align", "left");
                        t->format.align = align == "center" ? graphics::HAlign::Center
                                          : align == "right" ? graphics::HAlign::Right
                                                             : graphics::HAlign::Left;
                        t->wordWrap = flag(child, "wordWrap", true);
                        o = t;
                    } else if (type == "clip") {
                        // build searches both sections, so this also finds a button. An unknown
                        // name or too deep a nesting gives null, and the child is dropped below.
                        o = build(text(child, "clip"), depth + 1);
                    } else if (type == "button") {
                        o = build(text(child, "button"), depth + 1);
                    } else {
                        debugLog("NativeLibrary: '" + name + "' has a child of unknown type '" + type + "'");
                    }
                    if (!o) continue;
                    // common replaces the name, so the one build gave is saved and put back when
                    // the child has none of its own: a nested clip "Bar" without a "name" stays
                    // "Bar".
                    const std::string ownName = o->name;
                    common(*o, child);
                    if (o->name.empty()) o->name = ownName;
                    frame.push_back(std::move(o));
                }
            frames.push_back(std::move(frame));
        }
    auto clip = LibraryClip::create(std::move(frames));
    clip->name = name;
    clip->className = name;
    return clip;
}

}  // namespace runtime
