// Base of the runtime's native display objects (drawn on the CPU above the GPU stage): transform,
// alpha, visibility, name, filters, bounds, hit testing and bubbling events.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "runtime/EventDispatcher.h"

namespace runtime {

// FNV-1a over the bytes of plain values, for the state digests of native objects.
inline std::uint64_t hashMix(std::uint64_t h, const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}
template <class T>
std::uint64_t hashMix(std::uint64_t h, const T& v) {
    return hashMix(h, &v, sizeof v);
}

class NativeSprite;
class NativeRasterizer;

// Filters drawn under the object: a drop shadow (offset) or an outer glow (no offset).
struct NativeFilter {
    enum class Kind { DropShadow, Glow };
    Kind kind = Kind::DropShadow;
    float distance = 4;      // pixels, shadows only
    float angle = 45;        // degrees, shadows only; 0 points right, 90 down
    unsigned color = 0;      // 0xRRGGBB
    float alpha = 1;
    float blurX = 4, blurY = 4;  // pixels
    float strength = 1;

    static NativeFilter dropShadow(float distance = 4, float angle = 45, unsigned color = 0, float alpha = 1,
                                   float blurX = 4, float blurY = 4, float strength = 1) {
        return {Kind::DropShadow, distance, angle, color, alpha, blurX, blurY, strength};
    }
    static NativeFilter glow(unsigned color = 0xFF0000, float alpha = 1, float blurX = 6, float blurY = 6,
                             float strength = 2) {
        return {Kind::Glow, 0, 0, color, alpha, blurX, blurY, strength};
    }
};

namespace nativeEvents {
inline constexpr const char* Click = "click";  // bubbles; data: graphics::Point in stage pixels
}

class NativeObject : public EventDispatcher, public std::enable_shared_from_this<NativeObject> {
public:
    ~NativeObject() override = default;

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;
    bool visible = true;
    // False: clicks pass through to what lies below.
    bool mouseEnabled = true;
    std::string name;
    // The library class it was made from; empty for objects made in code.
    std::string className;
    std::vector<NativeFilter> filters;
    // Shows the object only inside this rectangle of its parent's space, as a bar's fill shows
    // only inside the bar; none shows all of it.
    std::optional<graphics::Rectangle> mask;

    NativeSprite* parent() const { return _parent; }
    void removeFromParent();

    graphics::Matrix transform() const;
    // From this object's space to the root of its tree.
    graphics::Matrix concatenatedTransform() const;
    // Bounds in the object's own space: its content and its visible children's.
    virtual graphics::Rectangle bounds() const;
    // Size of the bounds after the object's own scale.
    float width() const { return bounds().width * std::abs(scaleX); }
    float height() const { return bounds().height * std::abs(scaleY); }

    // The deepest object at a point of this object's space that takes clicks, or null.
    virtual std::shared_ptr<NativeObject> hitTest(graphics::Point local);

    // The object's own drawing (children are drawn by the rasteriser).
    virtual void drawContent(NativeRasterizer& r, const graphics::Matrix& m, float alpha) const;
    virtual graphics::Rectangle contentBounds() const { return {}; }
    // Whether drawing it would touch a pixel: it is visible, not fully transparent, and it or
    // one of its children has content of some size (containers alone draw nothing).
    bool drawsSomething() const;
    virtual const std::vector<std::shared_ptr<NativeObject>>* children() const { return nullptr; }

    // A digest of everything that changes how the object and its children look: the native
    // layer is drawn again only when it changes. A picture whose pixels are changed in place
    // must be handed over again (or the stage invalidated) to be seen.
    virtual std::uint64_t stateHash() const;

    // Bubbling dispatch through the parents.
    void dispatchEvent(Event& event) override;

protected:
    NativeObject() = default;
    // The deepest child at a point of this object's space that takes clicks, honouring masks.
    std::shared_ptr<NativeObject> hitChildren(graphics::Point local);
    friend class NativeSprite;
    NativeSprite* _parent = nullptr;
};

}  // namespace runtime
