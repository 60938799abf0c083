// A native container; children are drawn back to front and hit-tested front to back.
#pragma once

#include "runtime/native/NativeObject.h"

namespace runtime {

class NativeSprite : public NativeObject {
public:
    static std::shared_ptr<NativeSprite> create() { return std::shared_ptr<NativeSprite>(new NativeSprite()); }

    // Adds on top (a child of another parent leaves it first).
    void addChild(const std::shared_ptr<NativeObject>& child);
    void addChildAt(const std::shared_ptr<NativeObject>& child, int index);
    void removeChild(const std::shared_ptr<NativeObject>& child);
    void removeChildren();
    int numChildren() const { return static_cast<int>(_children.size()); }
    std::shared_ptr<NativeObject> getChildAt(int index) const;
    // The first child of that name, or null.
    std::shared_ptr<NativeObject> getChildByName(const std::string& name) const;
    const std::vector<std::shared_ptr<NativeObject>>* children() const override { return &_children; }

protected:
    NativeSprite() = default;
    void replaceChildren(std::vector<std::shared_ptr<NativeObject>> children);

private:
    std::vector<std::shared_ptr<NativeObject>> _children;
};

}  // namespace runtime
