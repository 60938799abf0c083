// Transforms, bounds, hit tests and event bubbling of native objects.
#include "runtime/native/NativeObject.h"

#include <cmath>

#include "runtime/native/NativeSprite.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

namespace {
// Provides the geometry, hit testing, state digest and event dispatch that native objects share.
// Bounds and digests are gathered down the tree through children(), while full transforms and
// bubbling climb through _parent. A mask lies in the parent's space, so it is applied to a child's
// box after the child's transform and to a point before the inverse transform.
Rectangle unite(const Rectangle& a, const Rectangle& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}
Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// The temporary shared pointer keeps the object alive until removeChild returns, even if the
// parent held the last reference.
void NativeObject::removeFromParent() {
    if (_parent) _parent->removeChild(shared_from_this());
}

// Scales first, then rotates, then moves. With rotation 90 and scale 1, the point (1, 0) lands at
// (x, y + 1), which is clockwise with y pointing down.
Matrix NativeObject::transform() const {
    const float r = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

Matrix NativeObject::concatenatedTransform() const {
    Matrix m = transform();
    // Each parent's transform is applied after those below it; the reverse order would place
    // rotated or scaled trees wrongly.
    for (const NativeObject* p = _parent; p; p = p->_parent) m = m.then(p->transform());
    return m;
}

Rectangle NativeObject::bounds() const {
    Rectangle r = contentBounds();
    if (auto* kids = children())
        for (const auto& c : *kids)
            if (c->visible) {
                Rectangle b = c->transform().transform(c->bounds());
                if (c->mask) b = intersect(b, *c->mask);
                r = unite(r, b);
            }
    return r;
}

bool NativeObject::drawsSomething() const {
    // Written as !(alpha > 0) so that a NaN alpha also counts as drawing nothing.
    if (!visible || !(alpha > 0)) return false;
    const Rectangle own = contentBounds();
    if (own.width > 0 && own.height > 0) return true;
    if (auto* kids = children())
        for (const auto& c : *kids)
            if (c->drawsSomething()) return true;
    return false;
}

// Walks the children from last to first, because later ones are drawn on top and must get the
// click first.
std::shared_ptr<NativeObject> NativeObject::hitChildren(Point local) {
    if (auto* kids = children())
        for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
            if ((*it)->mask && !(*it)->mask->contains(local.x, local.y)) continue;
            const Point p = (*it)->transform().inverted().apply(local.x, local.y);
            if (auto hit = (*it)->hitTest(p)) return hit;
        }
    return nullptr;
}

std::shared_ptr<NativeObject> NativeObject::hitTest(Point local) {
    // A hidden or disabled object takes its whole subtree out of the test, not just its own
    // content.
    if (!visible || !mouseEnabled) return nullptr;
    if (auto hit = hitChildren(local)) return hit;
    if (contentBounds().contains(local.x, local.y)) return shared_from_this();
    return nullptr;
}

void NativeObject::drawContent(NativeRasterizer&, const Matrix&, float) const {}

// Plain values are copied into float arrays so that no padding bytes enter the digest. Children
// are mixed in list order, so swapping two that differ changes it.
std::uint64_t NativeObject::stateHash() const {
    std::uint64_t h = 14695981039346656037ull;
    const float t[6] = {x, y, scaleX, scaleY, rotation, alpha};
    h = hashMix(h, t, sizeof t);
    h = hashMix(h, visible);
    if (mask) {
        const float r[4] = {mask->x, mask->y, mask->width, mask->height};
        h = hashMix(h, r, sizeof r);
    }
    h = hashMix(h, filters.size());
    for (const auto& f : filters) {
        const float v[7] = {f.distance, f.angle, f.alpha, f.blurX, f.blurY, f.strength, static_cast<float>(f.kind)};
        h = hashMix(hashMix(h, v, sizeof v), f.color);
    }
    if (auto* kids = children()) {
        h = hashMix(h, kids->size());
        for (const auto& c : *kids) h = hashMix(h, c->stateHash());
    }
    return h;
}

void NativeObject::dispatchEvent(Event& event) {
    // A target that is already set is kept.
    if (!event.target()) event.setTarget(this);
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    std::vector<std::shared_ptr<NativeObject>> path;
    // The path is fixed, and its objects kept alive, before the first listener runs, so listeners
    // may detach or release objects during the dispatch.
    for (NativeObject* o = this; o; o = o->_parent) path.push_back(o->shared_from_this());
    for (auto& o : path) {
        o->invokeListeners(event);
        if (event.stopped()) break;
    }
}

}  // namespace runtime
