// Child look-up and parent-space bounds shared by every native display object.
#include "framework/host/NativeLibrary.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace framework {

// Supplies the defaults for objects without clip properties or filters, and two queries built on
// the virtual accessors, so an implementation gets both by reporting its children, bounds and
// transform.
nlohmann::json NativeDisplayObject::paramsProperty() const { return nullptr; }
nlohmann::json NativeDisplayObject::classNameProperty() const { return nullptr; }
nlohmann::json NativeDisplayObject::ownProperties() const { return nlohmann::json::object(); }
std::vector<nlohmann::json> NativeDisplayObject::filters() const { return {}; }

// Looks at direct children only; null entries are skipped and the first of several equal names
// wins.
std::shared_ptr<NativeDisplayObject> NativeDisplayObject::getChildByName(const std::string& childName) const {
    for (auto& child : children())
        if (child && child->name() == childName) return child;
    return nullptr;
}

ViewRect NativeDisplayObject::boundsInParent(bool withStrokes) const {
    const ViewRect b = bounds(withStrokes);
    const double r = rotation() * 3.14159265358979323846 / 180;
    const double c = std::cos(r), s = std::sin(r);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // outermost. A 10 x 20 box at the origin, turned 90 degrees with x = 100, gives {80, 0, 20,
    // 10}.
    for (auto [px, py] : {std::pair{b.x, b.y}, {b.x + b.width, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}}) {
        const double sx = px * scaleX(), sy = py * scaleY();
        const double tx = x() + sx * c - sy * s, ty = y() + sx * s + sy * c;
        x0 = std::min(x0, tx), y0 = std::min(y0, ty), x1 = std::max(x1, tx), y1 = std::max(y1, ty);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace framework
