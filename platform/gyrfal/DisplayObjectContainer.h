// A display object with children, drawn back to front and hit-tested front to back.
#pragma once

#include <memory>
#include <vector>

#include "gyrfal/DisplayObject.h"

namespace gyrfal {

class DisplayObjectContainer : public DisplayObject {
public:
    // Adds on top. A child of another parent leaves it first ("removed" there); a child already
    // here only moves. Sends "added" (bubbling) and, on a stage, "addedToStage" to its subtree.
    void addChild(const std::shared_ptr<DisplayObject>& child);
    // `index` is clamped to 0..numChildren.
    void addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
    // Sends "removed" (bubbling) and, on a stage, "removedFromStage", then detaches; disposes
    // the child afterwards when asked. A child of another parent is left alone.
    void removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false);
    // Children from `begin` to `end` inclusive (-1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);

    int numChildren() const { return static_cast<int>(_children.size()); }
    // Null when out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    bool contains(const DisplayObject* child) const { return isAncestorOf(child); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    void render(Painter& painter) override;
    // Disposes every child and lets go of them.
    void dispose() override;

protected:
    DisplayObjectContainer() = default;
    void collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> _children;
};

// A plain container.
class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create() { return std::shared_ptr<Sprite>(new Sprite()); }

protected:
    Sprite() = default;
};

}  // namespace gyrfal
