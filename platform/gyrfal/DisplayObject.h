// Base of everything on the display tree: transform (position, pivot, scale, rotation), alpha,
// visibility, touchability, blend mode, filter, bounds, events and disposal.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gyrfal/Geometry.h"
#include "gyrfal/Renderer.h"
#include "runtime/EventDispatcher.h"
#include "tween/Tweenable.h"

namespace gyrfal {

class DisplayObjectContainer;
class Stage;
class Painter;
class ColorMatrixFilter;

// Event types of the display tree.
namespace events {
inline constexpr const char* Added = "added";                    // bubbles
inline constexpr const char* AddedToStage = "addedToStage";      // to the whole subtree
inline constexpr const char* Removed = "removed";                // bubbles
inline constexpr const char* RemovedFromStage = "removedFromStage";
inline constexpr const char* EnterFrame = "enterFrame";          // data: passed seconds (double)
inline constexpr const char* Touch = "touch";                    // a TouchEvent, bubbles
inline constexpr const char* Triggered = "triggered";            // a button was tapped
inline constexpr const char* Complete = "complete";
}  // namespace events

class DisplayObject : public runtime::EventDispatcher,
                      public tween::Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    ~DisplayObject() override;

    // Transform. Rotation is in radians; a negative scale mirrors.
    float x() const { return _x; }
    float y() const { return _y; }
    void setX(float v) { _x = v; }
    void setY(float v) { _y = v; }
    void setPosition(float x, float y) { _x = x; _y = y; }
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    void setPivotX(float v) { _pivotX = v; }
    void setPivotY(float v) { _pivotY = v; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float v) { _scaleX = v; }
    void setScaleY(float v) { _scaleY = v; }
    void setScale(float v) { _scaleX = _scaleY = v; }
    float rotation() const { return _rotation; }
    void setRotation(float radians);

    // Size of the bounds in the parent's space: always positive, also when mirrored. Setting it
    // changes the scale (keeping its sign); an object of size 0 keeps its scale.
    float width() const;
    float height() const;
    void setWidth(float w);
    void setHeight(float h);

    float alpha() const { return _alpha; }
    void setAlpha(float a);
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    // An untouchable object and everything below it never receive touches.
    bool touchable() const { return _touchable; }
    void setTouchable(bool t) { _touchable = t; }
    // None: the parent's mode.
    std::optional<BlendMode> blendMode() const { return _blendMode; }
    void setBlendMode(std::optional<BlendMode> m) { _blendMode = m; }
    const std::shared_ptr<ColorMatrixFilter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<ColorMatrixFilter> f) { _filter = std::move(f); }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    // Tree.
    DisplayObjectContainer* parent() const { return _parent; }
    std::shared_ptr<DisplayObjectContainer> parentShared() const;
    // The stage this object is on, or null.
    Stage* stage() const;
    DisplayObject* root() const;
    // Removes the object from its parent (if any), disposing it when asked.
    void removeFromParent(bool dispose = false);
    bool isAncestorOf(const DisplayObject* other) const;

    // Geometry.
    Matrix transformationMatrix() const;
    // From this object's space to `targetSpace` (null: the stage / root space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds of the object in `targetSpace` (null: root space; this: local bounds).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // The topmost object at a local point that takes touches: null when invisible, untouchable
    // or missed. Alpha does not matter: a transparent object still catches touches.
    virtual std::shared_ptr<DisplayObject> hitTest(Point local);

    // Drawing with the painter's state already set for this object.
    virtual void render(Painter& painter) = 0;
    // Pushes this object's transform, alpha, blend and filter, calls render, pops.
    void renderAsChild(Painter& painter);

    // Releases listeners (and, in subclasses, children and GPU resources). The object stays
    // valid; a disposed object draws nothing and tweens leave it alone. Safe to repeat.
    virtual void dispose();
    bool disposed() const { return _disposed; }

    // Bubbling dispatch: the object's own listeners, then each ancestor's, unless stopped.
    void dispatchEvent(runtime::Event& event) override;
    // To this object and every descendant that listens, parents first (added to stage, enter
    // frame); the receivers are taken before the first listener runs.
    void broadcastEvent(runtime::Event& event);

    // Tweenable: x, y, pivotX, pivotY, scaleX, scaleY, scale, rotation, alpha, width, height.
    std::optional<double> getProperty(const std::string& name) const override;
    bool setProperty(const std::string& name, double value) override;
    bool tweenable() const override { return !_disposed; }

protected:
    DisplayObject() = default;
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p);
    const DisplayObject* parentSpace() const;
    virtual void collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out);
    // Objects of this subtree (itself included) that have ever had a frame-event listener: the
    // frame event skips a subtree without any rather than asking every object every frame.
    int frameListenersBelow() const { return _frameListenersBelow; }
    void listenerAdded(const std::string& type) override;

private:
    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0;
    float _alpha = 1;
    bool _visible = true, _touchable = true, _disposed = false;
    std::optional<BlendMode> _blendMode;
    std::shared_ptr<ColorMatrixFilter> _filter;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;  // the parent owns us, never the other way
    bool _frameListener = false;  // once set, stays: the count may only overstate
    int _frameListenersBelow = 0;
    void countFrameListeners(int delta);
};

}  // namespace gyrfal
