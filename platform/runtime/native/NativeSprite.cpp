// Child lists of native containers.
#include "runtime/native/NativeSprite.h"

#include <algorithm>

namespace runtime {

// Keeps the child list and each child's pointer back to its parent in step, so both change
// together on adding and removing.
void NativeSprite::addChild(const std::shared_ptr<NativeObject>& child) { addChildAt(child, numChildren()); }

void NativeSprite::addChildAt(const std::shared_ptr<NativeObject>& child, int index) {
    if (!child || child.get() == this) return;
    if (child->_parent) child->_parent->removeChild(child);
    // Clamped after the removal above, which shortens the list when the child was already here:
    // with three children, moving the first to index 3 puts it at 2.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
}

void NativeSprite::removeChild(const std::shared_ptr<NativeObject>& child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    (*it)->_parent = nullptr;
    _children.erase(it);
}

void NativeSprite::removeChildren() {
    for (auto& c : _children) c->_parent = nullptr;
    _children.clear();
}

std::shared_ptr<NativeObject> NativeSprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

std::shared_ptr<NativeObject> NativeSprite::getChildByName(const std::string& name) const {
    for (auto& c : _children)
        if (c->name == name) return c;
    return nullptr;
}

void NativeSprite::replaceChildren(std::vector<std::shared_ptr<NativeObject>> children) {
    // The new list is held by value, so children that only this container owned survive being
    // removed before they are added again.
    removeChildren();
    for (auto& c : children) addChild(c);
}

}  // namespace runtime
