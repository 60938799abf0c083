// Transform, bounds, hit testing, bubbling and tweenable properties of display objects.
#include "gyrfal/DisplayObject.h"

#include <cmath>
#include <vector>

#include "gyrfal/ColorMatrixFilter.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Painter.h"
#include "gyrfal/Stage.h"

namespace gyrfal {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(float radians) {
    // Kept in -pi..pi so tweens of the angle take the short way as the framework always did.
    constexpr float pi = 3.14159265358979f;
    if (!std::isfinite(radians)) return;  // no angle to turn to: the object keeps its own
    radians = std::fmod(radians, 2 * pi);  // exact, and leaves at most one turn to take off
    while (radians < -pi) radians += 2 * pi;
    while (radians > pi) radians -= 2 * pi;
    _rotation = radians;
}

void DisplayObject::setAlpha(float a) { _alpha = std::clamp(a, 0.0f, 1.0f); }

float DisplayObject::width() const { return getBounds(parentSpace()).width; }

float DisplayObject::height() const { return getBounds(parentSpace()).height; }

const DisplayObject* DisplayObject::parentSpace() const {
    // Without a parent the bounds are taken in the object's own untransformed frame plus its
    // transform, as if it had an identity parent.
    return _parent;
}

void DisplayObject::setWidth(float w) {
    const float sign = _scaleX < 0 ? -1.0f : 1.0f;
    _scaleX = sign;
    float actual = width();
    if (actual != 0) _scaleX = sign * w / actual;
}

void DisplayObject::setHeight(float h) {
    const float sign = _scaleY < 0 ? -1.0f : 1.0f;
    _scaleY = sign;
    float actual = height();
    if (actual != 0) _scaleY = sign * h / actual;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
    if (!_parent) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(_parent->shared_from_this());
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return const_cast<DisplayObject*>(o);
}

Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(root()); }

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        auto self = shared_from_this();  // the parent's reference may be the last one
        _parent->removeChild(self, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o; o = o->_parent)
        if (o == this) return true;
    return false;
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (_rotation == 0) {
        // Most objects are not turned: the same numbers without a cos and sin each draw.
        m.a = _scaleX;
        m.b = 0;
        m.c = 0;
        m.d = _scaleY;
    } else {
        const float cs = std::cos(_rotation), sn = std::sin(_rotation);
        m.a = _scaleX * cs;
        m.b = _scaleX * sn;
        m.c = -_scaleY * sn;
        m.d = _scaleY * cs;
    }
    m.tx = _x - _pivotX * m.a - _pivotY * m.c;
    m.ty = _y - _pivotX * m.b - _pivotY * m.d;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    Matrix toRoot;
    for (const DisplayObject* o = this; o; o = o->_parent) {
        if (o == targetSpace) return toRoot;
        toRoot = toRoot.then(o->transformationMatrix());
    }
    if (!targetSpace) return toRoot;
    return toRoot.then(targetSpace->getTransformationMatrix(nullptr).inverted());
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).apply(local.x, local.y); }

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().apply(global.x, global.y);
}

std::shared_ptr<DisplayObject> DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable || _disposed) return nullptr;
    if (getBounds(this).contains(local.x, local.y)) return shared_from_this();
    return nullptr;
}

void DisplayObject::renderAsChild(Painter& painter) {
    if (!_visible || _disposed || _alpha <= 0 || _scaleX == 0 || _scaleY == 0) return;
    painter.push();
    auto& st = painter.state();
    st.matrix = transformationMatrix().then(st.matrix);
    st.alpha *= _alpha;
    if (_blendMode) st.blend = *_blendMode;
    if (_filter) {
        if (st.filter) {
            // The inner filter first, then the one of the ancestor.
            ColorMatrixFilter combined;
            combined.setMatrix(_filter->matrix());
            combined.concat(*st.filter);
            st.filter = combined.matrix();
        } else {
            st.filter = _filter->matrix();
        }
    }
    render(painter);
    painter.pop();
}

void DisplayObject::dispose() {
    _disposed = true;
    removeEventListeners();
}

void DisplayObject::dispatchEvent(runtime::Event& event) {
    if (!event.target()) event.setTarget(this);
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // The path is fixed before the first listener runs, and each object on it is kept alive,
    // so a handler that removes its own object still lets the event finish.
    std::vector<std::shared_ptr<DisplayObject>> path;
    for (DisplayObject* o = this; o; o = o->_parent) path.push_back(o->shared_from_this());
    for (auto& o : path) {
        o->invokeListeners(event);
        if (event.stopped()) break;
    }
}

void DisplayObject::collectBroadcastTargets(const std::string& type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hasEventListener(type)) out.push_back(shared_from_this());
}

void DisplayObject::countFrameListeners(int delta) {
    if (delta == 0) return;
    for (DisplayObject* o = this; o; o = o->_parent) o->_frameListenersBelow += delta;
}

void DisplayObject::listenerAdded(const std::string& type) {
    if (_frameListener || type != events::EnterFrame) return;
    _frameListener = true;
    countFrameListeners(1);
}

void DisplayObject::setParent(DisplayObjectContainer* p) {
    if (_parent) _parent->countFrameListeners(-_frameListenersBelow);
    _parent = p;
    if (_parent) _parent->countFrameListeners(_frameListenersBelow);
}

void DisplayObject::broadcastEvent(runtime::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> targets;
    collectBroadcastTargets(event.type(), targets);
    for (auto& t : targets) {
        event.setTarget(t.get());
        t->invokeListeners(event);
    }
}

std::optional<double> DisplayObject::getProperty(const std::string& n) const {
    if (n == "x") return _x;
    if (n == "y") return _y;
    if (n == "alpha") return _alpha;
    if (n == "scaleX" || n == "scale") return _scaleX;
    if (n == "scaleY") return _scaleY;
    if (n == "rotation") return _rotation;
    if (n == "pivotX") return _pivotX;
    if (n == "pivotY") return _pivotY;
    if (n == "width") return width();
    if (n == "height") return height();
    return std::nullopt;
}

bool DisplayObject::setProperty(const std::string& n, double value) {
    const float v = static_cast<float>(value);
    if (n == "x") _x = v;
    else if (n == "y") _y = v;
    else if (n == "alpha") setAlpha(v);
    else if (n == "scaleX") _scaleX = v;
    else if (n == "scaleY") _scaleY = v;
    else if (n == "scale") _scaleX = _scaleY = v;
    else if (n == "rotation") setRotation(v);
    else if (n == "pivotX") _pivotX = v;
    else if (n == "pivotY") _pivotY = v;
    else if (n == "width") setWidth(v);
    else if (n == "height") setHeight(v);
    else return false;
    return true;
}

}  // namespace gyrfal
