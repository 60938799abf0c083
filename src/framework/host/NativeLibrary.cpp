// Child look-up shared by every native display object.
#include "framework/host/NativeLibrary.h"

namespace framework {

std::shared_ptr<NativeDisplayObject> NativeDisplayObject::getChildByName(const std::string& childName) const {
    for (auto& child : children())
        if (child && child->name() == childName) return child;
    return nullptr;
}

}  // namespace framework
