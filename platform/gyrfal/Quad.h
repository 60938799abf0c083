// A coloured rectangle, and the base of images.
#pragma once

#include <memory>

#include "gyrfal/DisplayObject.h"

namespace gyrfal {

// Holds a size and a colour, from which bounds and drawing are worked out on each call, so a
// change needs no invalidation. The local rectangle starts at (0, 0).
class Quad : public DisplayObject {
public:
    static std::shared_ptr<Quad> create(float width, float height, unsigned color = 0xffffff) {
        return std::shared_ptr<Quad>(new Quad(width, height, color));
    }

    unsigned color() const { return _color; }
    void setColor(unsigned rgb) { _color = rgb; }
    // The untransformed size.
    float quadWidth() const { return _w; }
    float quadHeight() const { return _h; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

protected:
    Quad(float w, float h, unsigned color) : _w(w), _h(h), _color(color) {}
    // Lets subclasses resize the local rectangle without touching the object's transform.
    void setQuadSize(float w, float h) { _w = w, _h = h; }

private:
    float _w, _h;
    unsigned _color;
};

}  // namespace gyrfal
