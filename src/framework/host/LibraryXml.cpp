// Reads the embedded library description and makes its classes.
#include "framework/host/LibraryXml.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/PictureOps.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeSprite.h"
#include "runtime/native/NativeTextField.h"

namespace LibraryXml {

namespace {

// Turns the embedded XML description into factories in the class registry, one entry per named
// picture, button or clip. Registration only checks that the image files exist; decoding waits
// until a factory first runs. Entries naming the same file share one LazyPicture through a cache
// that lasts for the registration, after which the factories' captured pointers keep the pictures
// alive. Each object made gets its own copy of the pixels.
const char* kLibrary = "library/library.xml";

// One library file's picture, decoded the first time an object needs it and kept for the
// others: most library classes are made rarely or never. A file that does not decode logs once
// and stays none.
class LazyPicture {
public:
    explicit LazyPicture(std::string file) : _file(std::move(file)) {}
    std::shared_ptr<runtime::Picture> get() {
        if (_tried) return _picture;
        // Set before decoding, so a failure is remembered too: later calls return none without
        // decoding or logging again.
        _tried = true;
        std::string error;
        _picture = framework::decodeEmbeddedPicture("library/" + _file, error);
        // An empty error text is taken to mean that the file was not found, any other that its
        // bytes were refused.
        if (!_picture)
            runtime::debugLog("LibraryXml: " + _file + (error.empty() ? " is missing" : " does not decode: " + error));
        return _picture;
    }

private:
    std::string _file;
    // Needed beside the picture, since a null picture alone cannot tell "not tried yet" from
    // "failed".
    bool _tried = false;
    std::shared_ptr<runtime::Picture> _picture;
};
using LazyPtr = std::shared_ptr<LazyPicture>;
using Pictures = std::map<std::string, LazyPtr>;

// The file's picture, shared by every class using it; none (logged once) when the file is not
// in the program.
LazyPtr picture(Pictures& cache, const std::string& file) {
    // Refused without a log line or a cache entry. An absent XML attribute reads as empty text and
    // ends here, which is how a button may leave out its down state.
    if (file.empty() || file.find("..") != std::string::npos) return nullptr;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    LazyPtr p;
    if (runtime::embeddedFile("library/" + file)) p = std::make_shared<LazyPicture>(file);
    else runtime::debugLog("LibraryXml: " + file + " is missing");
    // A missing file is stored as null, so the next entry naming it finds that null above and does
    // not log again.
    cache[file] = p;
    return p;
}

// A copy of the picture for each object made, since pictures can be drawn into.
std::shared_ptr<runtime::NativeBitmap> bitmap(const std::shared_ptr<runtime::Picture>& p) {
    // Dereferences the picture, so callers must rule out none first.
    return runtime::NativeBitmap::create(std::make_shared<runtime::Picture>(*p), true);
}

// None when the up state does not decode; a down state that does not shows the up state.
std::shared_ptr<runtime::NativeObject> button(const LazyPtr& up, const LazyPtr& down) {
    // The up state must not be null here, and registration drops entries without one; the down
    // state may be.
    auto u = up->get();
    if (!u) return nullptr;
    auto d = down ? down->get() : nullptr;
    return runtime::NativeButton::create(bitmap(u), bitmap(d ? d : u));
}

}  // namespace

bool registerClasses(runtime::ClassRegistry& registry) {
    auto text = runtime::embeddedFile(kLibrary);
    if (!text) {
        runtime::debugLog("LibraryXml: the library description is missing");
        return false;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    auto parsed = doc->load_buffer(text->data(), text->size());
    if (!parsed) {
        runtime::debugLog(std::string("LibraryXml: ") + kLibrary + " does not parse: " + parsed.description());
        return false;
    }
    auto cache = std::make_shared<Pictures>();
    // An entry that cannot be used is skipped and the rest still register.
    for (auto node : doc->child("library").children()) {
        std::string kind = node.name(), name = node.attribute("name").as_string();
        if (name.empty()) continue;
        if (kind == "picture") {
            auto p = picture(*cache, node.attribute("file").as_string());
            if (!p) continue;
            // The same name is registered under two base types, so it can be requested either as
            // bare pixels or as an object for the stage.
            registry.registerClass<runtime::Picture>(name, [p]() -> std::shared_ptr<runtime::Picture> {
                auto decoded = p->get();
                return decoded ? std::make_shared<runtime::Picture>(*decoded) : nullptr;
            });
            registry.registerClass<runtime::NativeObject>(name, [p]() -> std::shared_ptr<runtime::NativeObject> {
                auto decoded = p->get();
                return decoded ? bitmap(decoded) : nullptr;
            });
        } else if (kind == "button") {
            auto up = picture(*cache, node.attribute("up").as_string());
            auto down = picture(*cache, node.attribute("down").as_string());
            if (!up) continue;
            registry.registerClass<runtime::NativeObject>(name, [up, down] { return button(up, down); });
        } else if (kind == "clip") {
            auto face = picture(*cache, node.attribute("file").as_string());
            if (!face) continue;
            // Children are read now, so a missing file or a bad mask leaves the class out rather
            // than failing later; a picture that does not decode makes the clip answer none.
            struct Child {
                // The braced list below fills these fields by position, so a field added or moved
                // here must change there as well.
                std::string kind, name;
                float x, y, width, height;
                LazyPtr a, b;
                float size;
                unsigned color;
                std::string align;
                std::optional<graphics::Rectangle> mask;
            };
            std::vector<Child> children;
            bool ok = true;
            for (auto c : node.children()) {
                // Base 0 lets strtoul read the colour by its prefix: "0xFF" and "255" both give
                // 255, while a leading zero means octal, so "010" gives 8. Text that is no number
                // gives 0, as does a missing attribute.
                Child ch{c.name(), c.attribute("name").as_string(), c.attribute("x").as_float(), c.attribute("y").as_float(),
                         c.attribute("width").as_float(), c.attribute("height").as_float(), nullptr, nullptr,
                         c.attribute("size").as_float(12), static_cast<unsigned>(std::strtoul(c.attribute("color").as_string("0"), nullptr, 0)),
                         c.attribute("align").as_string("left"), std::nullopt};
                if (auto m = c.attribute("mask")) {
                    graphics::Rectangle r;
                    std::istringstream in(m.as_string());
                    // All four numbers must read and the size must be positive: "0 0 120 40" is
                    // accepted, "0 0 120" fails on the height and "0 0 0 40" on the width.
                    if (in >> r.x >> r.y >> r.width >> r.height && r.width > 0 && r.height > 0) ch.mask = r;
                    else {
                        runtime::debugLog("LibraryXml: " + name + "." + ch.name + " has a bad mask \"" + m.as_string() + "\"");
                        // The loop goes on after a bad child, so the log names every bad mask of
                        // the clip in one run.
                        ok = false;
                    }
                }
                if (ch.kind == "button") {
                    ch.a = picture(*cache, c.attribute("up").as_string());
                    ch.b = picture(*cache, c.attribute("down").as_string());
                    // Only the up state is required, as for a button of its own.
                    ok = ok && ch.a;
                } else if (ch.kind == "picture") {
                    ch.a = picture(*cache, c.attribute("file").as_string());
                    ok = ok && ch.a;
                }
                children.push_back(ch);
            }
            // Past this point each button and picture child has a non-null first picture, which
            // the factory dereferences unchecked.
            if (!ok) continue;
            // Captures the children by value: the factory runs after this loop's locals are gone,
            // and can run many times.
            registry.registerClass<runtime::NativeObject>(name, [face, children]() -> std::shared_ptr<runtime::NativeObject> {
                auto facePicture = face->get();
                if (!facePicture) return nullptr;
                auto clip = runtime::NativeSprite::create();
                // The face goes in first and the children follow in the order of the description.
                clip->addChild(bitmap(facePicture));
                for (auto& ch : children) {
                    std::shared_ptr<runtime::NativeObject> o;
                    if (ch.kind == "button") {
                        // One child that does not decode gives up the whole clip, so callers never
                        // get it with a part missing.
                        if (!(o = button(ch.a, ch.b))) return nullptr;
                    } else if (ch.kind == "picture") {
                        auto decoded = ch.a->get();
                        if (!decoded) return nullptr;
                        o = bitmap(decoded);
                    } else if (ch.kind == "text") {
                        auto t = runtime::NativeTextField::create(ch.width, ch.height);
                        t->format.size = ch.size;
                        t->format.color = ch.color;
                        o = t;
                    } else if (ch.kind == "holder") o = runtime::NativeSprite::create();
                    // A child of an unknown kind made nothing above; it is left out and the clip
                    // is still built.
                    if (!o) continue;
                    o->name = ch.name;
                    o->x = ch.x;
                    o->y = ch.y;
                    o->mask = ch.mask;
                    clip->addChild(o);
                }
                return clip;
            });
        }
    }
    // True means that the description was read, even if some of its entries were skipped.
    return true;
}

}  // namespace LibraryXml
