// Base of the runtime's native display objects (drawn on the CPU above the GPU stage): transform,
// alpha, visibility, name, filters, bounds, hit testing and bubbling events.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gyrfal/Geometry.h"
#include "runtime/EventDispatcher.h"

namespace runtime {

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
inline constexpr const char* Click = "click";  // bubbles; data: gyrfal::Point in stage pixels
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
    std::vector<NativeFilter> filters;

    NativeSprite* parent() const { return _parent; }
    void removeFromParent();

    gyrfal::Matrix transform() const;
    // From this object's space to the root of its tree.
    gyrfal::Matrix concatenatedTransform() const;
    // Bounds in the object's own space: its content and its visible children's.
    virtual gyrfal::Rectangle bounds() const;
    // Size of the bounds after the object's own scale.
    float width() const { return bounds().width * std::abs(scaleX); }
    float height() const { return bounds().height * std::abs(scaleY); }

    // The deepest object at a point of this object's space that takes clicks, or null.
    virtual std::shared_ptr<NativeObject> hitTest(gyrfal::Point local);

    // The object's own drawing (children are drawn by the rasteriser).
    virtual void drawContent(NativeRasterizer& r, const gyrfal::Matrix& m, float alpha) const;
    virtual gyrfal::Rectangle contentBounds() const { return {}; }
    virtual const std::vector<std::shared_ptr<NativeObject>>* children() const { return nullptr; }

    // Bubbling dispatch through the parents.
    void dispatchEvent(Event& event) override;

protected:
    NativeObject() = default;
    friend class NativeSprite;
    NativeSprite* _parent = nullptr;
};

}  // namespace runtime
