// The runtime's library classes as the framework sees them: vector display objects made by
// class name (clips, native buttons, text fields), pictures by class name, and the sound
// library whose classes are sounds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/host/PictureOps.h"
#include "framework/host/GyrfalHost.h"

namespace framework {

class NativeDisplayObject {
public:
    enum class Kind { Clip, Button, TextField, Shape, Other };
    virtual ~NativeDisplayObject() = default;

    virtual Kind kind() const = 0;
    virtual std::string name() const = 0;
    // Package path, "::" and class name, or the class name alone.
    virtual std::string qualifiedClassName() const = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double scaleX() const = 0;
    virtual double scaleY() const = 0;
    virtual double rotation() const = 0;
    virtual void setRotation(double degrees) = 0;
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    virtual void setScale(double scaleX, double scaleY) = 0;
    // Size in the parent's units with the current transform.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Bounds in the object's own coordinates, with or without strokes.
    virtual ViewRect bounds(bool withStrokes) const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool visible() const = 0;
    virtual double alpha() const { return 1; }

    virtual std::vector<std::shared_ptr<NativeDisplayObject>> children() const { return {}; }
    std::shared_ptr<NativeDisplayObject> getChildByName(const std::string& name) const;
    // Bounds in the parent's coordinates: the own bounds through the object's position, scale
    // and rotation, as the smallest upright rectangle around them.
    ViewRect boundsInParent(bool withStrokes) const;

    // Frame clips.
    virtual int totalFrames() const { return 1; }
    virtual void gotoAndStop(int frame) { (void)frame; }
    // The clip's "params" and "className" properties (null when unset), and its own
    // enumerable properties that are not display objects.
    virtual nlohmann::json paramsProperty() const;
    virtual nlohmann::json classNameProperty() const;
    virtual nlohmann::json ownProperties() const;

    // Text fields.
    virtual std::string text() const { return {}; }
    virtual void setText(const std::string& text) { (void)text; }
    virtual std::string fontName() const { return {}; }
    virtual double fontSize() const { return 0; }
    virtual double fontColor() const { return 0; }
    virtual std::string fontAlign() const { return {}; }
    // Each filter's public settings; the key "class" names its kind.
    virtual std::vector<nlohmann::json> filters() const;

    // Native buttons: the up and down states.
    virtual std::shared_ptr<NativeDisplayObject> upState() const { return nullptr; }
    virtual std::shared_ptr<NativeDisplayObject> downState() const { return nullptr; }

    // Draws the object in its own coordinates, moved by (dx, dy), with smoothing.
    virtual void drawInto(runtime::Picture& target, double dx, double dy) const = 0;
};
using NativeObjectPtr = std::shared_ptr<NativeDisplayObject>;

// A sound made from a class of the sound library.
class MediaSound {
public:
    virtual ~MediaSound() = default;
    virtual std::string className() const = 0;
};
using MediaSoundPtr = std::shared_ptr<MediaSound>;

class NativeLibrary {
public:
    virtual ~NativeLibrary() = default;
    // A new instance of a display-object class, none when there is no such class.
    virtual NativeObjectPtr createDisplayObject(const std::string& className) = 0;
    // A new picture of a picture class, none when there is no such class.
    virtual PicturePtr createBitmap(const std::string& className) = 0;
    // Loads a sound library file (address as for FrameworkHost::loadBytes) into the program's
    // classes; calls back once, later, with success.
    virtual void loadSoundLibrary(const std::string& address, std::function<void(bool ok)> done) = 0;
    // A new sound of a class of the loaded libraries, none when there is no such class.
    virtual MediaSoundPtr createSound(const std::string& className) = 0;
};

}  // namespace framework
