// Runtime native objects, pictures and sounds behind the framework's library interface.
#include "framework/host/RuntimeNativeLibrary.h"

#include <nlohmann/json.hpp>

#include "framework/host/FrameworkHost.h"
#include "runtime/DebugLog.h"
#include "runtime/Picture.h"
#include "runtime/audio/Sound.h"
#include "runtime/native/LibraryClip.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeRasterizer.h"
#include "runtime/native/NativeShape.h"
#include "runtime/native/NativeTextField.h"

namespace {

using Kind = framework::NativeDisplayObject::Kind;

// Wraps runtime objects and sounds so that the framework can use them without knowing their types.
// Creation looks a class up in the application's registry and passes the result to
// RuntimeNativeLibrary::view, which builds this wrapper; children and button states are wrapped
// the same way on request. A view keeps no state beyond the shared object and a class name, so
// changes through one view show in every other view of that object.
// RuntimeNativeLibrary::runtimeObject goes the other way and unwraps a view.
class NativeObjectView : public framework::NativeDisplayObject {
public:
    NativeObjectView(std::shared_ptr<runtime::NativeObject> o, std::string cls) : _o(std::move(o)), _cls(std::move(cls)) {}

    Kind kind() const override {
        // The run-time type decides and the first match wins; a type outside these four answers
        // Other.
        if (dynamic_cast<runtime::LibraryClip*>(_o.get())) return Kind::Clip;
        if (dynamic_cast<runtime::NativeButton*>(_o.get())) return Kind::Button;
        if (dynamic_cast<runtime::NativeTextField*>(_o.get())) return Kind::TextField;
        if (dynamic_cast<runtime::NativeShape*>(_o.get())) return Kind::Shape;
        return Kind::Other;
    }
    std::string name() const override { return _o->name; }
    // Children carry the class the library made them from.
    std::string qualifiedClassName() const override { return _cls.empty() ? _o->className : _cls; }
    double x() const override { return _o->x; }
    double y() const override { return _o->y; }
    double scaleX() const override { return _o->scaleX; }
    double scaleY() const override { return _o->scaleY; }
    double rotation() const override { return _o->rotation; }
    void setRotation(double degrees) override { _o->rotation = static_cast<float>(degrees); }
    void setX(double x) override { _o->x = static_cast<float>(x); }
    void setY(double y) override { _o->y = static_cast<float>(y); }
    void setScale(double sx, double sy) override {
        _o->scaleX = static_cast<float>(sx);
        _o->scaleY = static_cast<float>(sy);
    }
    // Worked out on each call by taking the object's own bounds through its present transform, so
    // a change of scale or rotation shows at once. Unrotated bounds 50 wide at scaleX 2 give 100.
    double width() const override { return _o->transform().transform(_o->bounds()).width; }
    double height() const override { return _o->transform().transform(_o->bounds()).height; }
    framework::ViewRect bounds(bool) const override {
        auto b = _o->bounds();
        return {b.x, b.y, b.width, b.height};
    }
    void setVisible(bool visible) override { _o->visible = visible; }
    bool visible() const override { return _o->visible; }
    double alpha() const override { return _o->alpha; }
    std::vector<framework::NativeObjectPtr> children() const override {
        std::vector<framework::NativeObjectPtr> out;
        // The runtime answers null for an object that has no child list; the result is then empty.
        // Each call builds new views, so two look-ups of one child give different pointers;
        // compare what runtimeObject returns instead.
        if (auto* kids = _o->children())
            for (auto& k : *kids) out.push_back(RuntimeNativeLibrary::view(k));
        return out;
    }
    const std::shared_ptr<runtime::NativeObject>& object() const { return _o; }
    int totalFrames() const override {
        // Anything but a library clip counts as a single frame, and gotoAndStop leaves it
        // unchanged.
        auto* clip = dynamic_cast<runtime::LibraryClip*>(_o.get());
        return clip ? clip->totalFrames() : 1;
    }
    void gotoAndStop(int frame) override {
        if (auto* clip = dynamic_cast<runtime::LibraryClip*>(_o.get())) clip->gotoAndStop(frame);
    }
    std::string text() const override { return field() ? field()->text : std::string(); }
    void setText(const std::string& text) override {
        // Setting a text on an object that is not a text field does nothing, matching the empty
        // text it reports.
        if (auto* f = dynamic_cast<runtime::NativeTextField*>(_o.get())) f->text = text;
    }
    std::string fontName() const override { return field() ? field()->format.font : std::string(); }
    double fontSize() const override { return field() ? field()->format.size : 0; }
    double fontColor() const override { return field() ? field()->format.color : 0; }
    std::string fontAlign() const override {
        if (!field()) return {};
        switch (field()->format.align) {
            case graphics::HAlign::Center: return "center";
            case graphics::HAlign::Right: return "right";
            // Every alignment other than center and right is reported as left.
            default: return "left";
        }
    }
    std::vector<nlohmann::json> filters() const override {
        std::vector<nlohmann::json> out;
        for (auto& f : _o->filters) {
            // Any kind other than a drop shadow is named GlowFilter. Only shadows get the distance
            // and angle keys, so readers must not expect them on a glow.
            bool shadow = f.kind == runtime::NativeFilter::Kind::DropShadow;
            nlohmann::json j = {{"class", shadow ? "DropShadowFilter" : "GlowFilter"}, {"color", f.color},
                                {"alpha", f.alpha}, {"blurX", f.blurX}, {"blurY", f.blurY}, {"strength", f.strength}};
            if (shadow) j["distance"] = f.distance, j["angle"] = f.angle;
            out.push_back(j);
        }
        return out;
    }
    framework::NativeObjectPtr upState() const override {
        auto* b = dynamic_cast<runtime::NativeButton*>(_o.get());
        // Null both for objects that are not buttons and for buttons without this state. The view
        // is made without a class name, so it reports the one stored in the state object.
        return b && b->upState ? RuntimeNativeLibrary::view(b->upState) : nullptr;
    }
    framework::NativeObjectPtr downState() const override {
        auto* b = dynamic_cast<runtime::NativeButton*>(_o.get());
        return b && b->downState ? RuntimeNativeLibrary::view(b->downState) : nullptr;
    }
    void drawInto(runtime::Picture& target, double dx, double dy) const override {
        // The pixels are moved into a local picture, not copied, and moved back after drawing. In
        // between target holds no usable pixels, so nothing may read it there, and the move back
        // must stay on every path out.
        runtime::Picture picture{target.width, target.height, std::move(target.rgba)};
        runtime::NativeRasterizer raster(picture, nullptr);
        // The object in its own space, moved by (dx, dy): its own transform undone first.
        graphics::Matrix own = _o->transform().inverted();
        graphics::Matrix shift;
        shift.tx = static_cast<float>(dx);
        shift.ty = static_cast<float>(dy);
        // The inverse must come before the shift. For an object at scale 2 with dx = 5, its own
        // scaling is undone first and the result moves by 5; in the other order the shift would be
        // halved to 2.5.
        raster.draw(*_o, own.then(shift));
        target.rgba = std::move(picture.rgba);
    }

private:
    // Null when the object is not a text field; the text getters test this and fall back to empty
    // or zero values.
    const runtime::NativeTextField* field() const { return dynamic_cast<const runtime::NativeTextField*>(_o.get()); }
    std::shared_ptr<runtime::NativeObject> _o;
    std::string _cls;
};

// Pairs a runtime sound with the class name it was asked for, and shares ownership of the sound.
class RuntimeSound : public framework::MediaSound {
public:
    RuntimeSound(std::shared_ptr<runtime::Sound> sound, std::string cls) : _sound(std::move(sound)), _cls(std::move(cls)) {}
    std::string className() const override { return _cls; }
    const std::shared_ptr<runtime::Sound>& sound() const { return _sound; }

private:
    std::shared_ptr<runtime::Sound> _sound;
    std::string _cls;
};

}  // namespace

framework::NativeObjectPtr RuntimeNativeLibrary::view(std::shared_ptr<runtime::NativeObject> object, std::string className) {
    // Null passes straight through, which is how createDisplayObject answers none for an unknown
    // class.
    if (!object) return nullptr;
    return std::make_shared<NativeObjectView>(std::move(object), std::move(className));
}

std::shared_ptr<runtime::NativeObject> RuntimeNativeLibrary::runtimeObject(const framework::NativeObjectPtr& view) {
    // The cast recognises only the wrapper defined above, so a null pointer or another
    // implementation of the interface gives none.
    auto* v = dynamic_cast<const NativeObjectView*>(view.get());
    return v ? v->object() : nullptr;
}

framework::NativeObjectPtr RuntimeNativeLibrary::createDisplayObject(const std::string& className) {
    return view(_app.classes().create<runtime::NativeObject>(className), className);
}

framework::PicturePtr RuntimeNativeLibrary::createBitmap(const std::string& className) {
    return _app.classes().create<runtime::Picture>(className);
}

void RuntimeNativeLibrary::loadSoundLibrary(const std::string& address, std::function<void(bool)> done) {
    const std::string path = framework::loaderPath(address);
    auto sounds = _app.services().sounds;
    if (!sounds) {
        // Posted instead of called directly, so that the callback runs later here too, as the
        // interface promises, and not inside this call.
        _app.completions().post([done] { done(false); });
        return;
    }
    // The callback captures copies of sounds and done but not this, so it does not depend on the
    // library object still existing when the bytes arrive.
    _app.loaders().loadBytes(path, [sounds, done](std::shared_ptr<const std::string> bytes) {
        if (!bytes) {
            done(false);
            return;
        }
        // The sound library takes a byte vector, so the loaded string is copied into one. Success
        // is reported only once it has dealt with the bytes, not when they arrive.
        sounds->loadBytes(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), [done](bool ok) { done(ok); });
    });
}

framework::MediaSoundPtr RuntimeNativeLibrary::createSound(const std::string& className) {
    auto sounds = _app.services().sounds;
    // Loaded sound libraries are asked first and the class registry second, so a loaded sound
    // hides a registered class of the same name.
    auto sound = sounds ? sounds->find(className) : nullptr;
    if (!sound) sound = _app.classes().create<runtime::Sound>(className);
    return sound ? std::make_shared<RuntimeSound>(sound, className) : nullptr;
}
