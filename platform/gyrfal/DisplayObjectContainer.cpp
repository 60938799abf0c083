// Child lists, their notifications, and the container's bounds, hit test and drawing.
#include "gyrfal/DisplayObjectContainer.h"

#include <algorithm>

#include "gyrfal/Painter.h"
#include "gyrfal/Stage.h"

namespace gyrfal {

// Keeps an ordered list of shared children, where list order is drawing order, together with each
// child's link back to its parent. Adding links the child first and then sends its events, while
// removing sends the events first and unlinks afterwards, so in both cases they can bubble through
// this container. Listeners may change the tree in the middle of either call, which is why the
// code looks at parents and positions again after each dispatch. Bounds, hit tests, drawing and
// broadcasts are answered by recursing through the same list.
void DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    addChildAt(child, numChildren());
}

void DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
    // Taking in itself or one of its own ancestors would close a loop in the tree, and the
    // recursive walks would never end.
    if (!child || child.get() == this || child->isAncestorOf(this)) return;
    if (child->parent() == this) {
        // A move leaves the count unchanged, so the last valid place is numChildren() - 1, not
        // numChildren().
        setChildIndex(child, std::min(index, numChildren() - 1));
        return;
    }
    if (child->parent()) child->removeFromParent();
    if (child->parent()) return;  // a "removed" listener put it somewhere else
    // Clamped only now, because the "removed" listeners above may have changed this list too. With
    // 3 children an index of 9 becomes 3, which appends.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParent(this);
    runtime::Event added(events::Added, true);
    child->dispatchEvent(added);
    // An "added" listener may have taken the child away again; then "addedToStage" is not sent
    // from here.
    if (stage() && child->parent() == this) {
        runtime::Event toStage(events::AddedToStage);
        child->broadcastEvent(toStage);
    }
}

void DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose) {
    int index = getChildIndex(child.get());
    if (index >= 0) removeChildAt(index, dispose);
}

void DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return;
    // This copy keeps the child alive after the list lets go of it, for the dispose at the end.
    std::shared_ptr<DisplayObject> child = _children[static_cast<std::size_t>(index)];
    runtime::Event removed(events::Removed, true);
    child->dispatchEvent(removed);
    if (stage()) {
        runtime::Event fromStage(events::RemovedFromStage);
        child->broadcastEvent(fromStage);
    }
    // Listeners may have moved children around: find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    // If a listener already took the child out, its parent link may belong to another container
    // and must stay as it is.
    if (it != _children.end()) {
        child->setParent(nullptr);
        _children.erase(it);
    }
    if (dispose) child->dispose();
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Later children slide down after each removal, so the same index is removed repeatedly. With
    // 5 children, begin 1 and end 3, index 1 is removed three times, leaving the old 0 and 4.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    int old = getChildIndex(child.get());
    if (old < 0) return;
    // The index is the child's final place, counted after it was taken out: moving A to 2 in A B C
    // D gives B C A D. No events are sent.
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, child);
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b) {
    int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
    if (ia < 0 || ib < 0) return;
    std::swap(_children[static_cast<std::size_t>(ia)], _children[static_cast<std::size_t>(ib)]);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) {
        // An empty container still has a place: its own origin in the target space, with no size.
        Point p = getTransformationMatrix(targetSpace).apply(0, 0);
        return {p.x, p.y, 0, 0};
    }
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (auto& c : _children) {
        Rectangle r = c->getBounds(targetSpace);
        // The first child sets the box; starting from zeros would stretch it to the origin.
        // Children spanning 10..20 and 30..50 give x 10 and width 40.
        if (first) {
            minX = r.x, minY = r.y, maxX = r.right(), maxY = r.bottom();
            first = false;
        } else {
            minX = std::min(minX, r.x);
            minY = std::min(minY, r.y);
            maxX = std::max(maxX, r.right());
            maxY = std::max(maxY, r.bottom());
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    // Front to back: the last child is drawn on top, so it is asked first.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto& child = *it;
        // Undoes the child's transform to get the point in its space: for a child at x 100 with
        // scale 2, 120 becomes 10. The container never returns itself, so gaps between children
        // count as a miss.
        Point p = child->transformationMatrix().inverted().apply(local.x, local.y);
        if (auto hit = child->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    // Drawing runs no listeners and no game code, so the child list cannot change under it.
    for (const auto& child : _children) child->renderAsChild(painter);
}

void DisplayObjectContainer::dispose() {
    // The list is emptied before any child is disposed, so code running during a child's dispose
    // finds no children here.
    auto children = std::move(_children);
    _children.clear();
    for (auto& c : children) {
        c->dispose();
        c->setParent(nullptr);
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectBroadcastTargets(const std::string& type,
                                                     std::vector<std::shared_ptr<DisplayObject>>& out) {
    DisplayObject::collectBroadcastTargets(type, out);
    // Only the frame event may skip subtrees by count, since the count covers no other event type.
    const bool frame = type == events::EnterFrame;
    for (auto& c : _children)
        if (!frame || c->frameListenersBelow() > 0) c->collectBroadcastTargets(type, out);
}

}  // namespace gyrfal
