// Draws native display trees into pictures on the CPU: transformed pictures with or without
// smoothing, filled rectangles, glyphs, alpha and the drop-shadow and glow filters.
#pragma once

#include <memory>
#include <vector>

#include "graphics/FontRegistry.h"
#include "graphics/Geometry.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeObject.h"

namespace runtime {

class NativeRasterizer {
public:
    // `fonts` may be null (text then draws nothing). The target keeps straight alpha.
    NativeRasterizer(Picture& target, graphics::FontRegistry* fonts)
        : _target(target), _fonts(fonts), _clip{0, 0, target.width, target.height} {}

    // Draws `object` and its children, `m` mapping the object's parent space into the picture
    // (pass the identity to draw it where it stands, or its inverted transform to draw it in its
    // own space).
    void draw(const NativeObject& object, const graphics::Matrix& m, bool smoothing = true, float alpha = 1);

    // Primitives, `m` from the local space to the picture.
    void fillRect(const graphics::Rectangle& local, const graphics::Matrix& m, unsigned rgb, float alpha);
    // A region of a picture (pixels) drawn at local (0, 0) of its size, tinted (white: none).
    void drawPicture(const Picture& source, const graphics::Rectangle& region, const graphics::Matrix& m, float alpha,
                     bool smoothing, unsigned tint = 0xFFFFFF);
    // Like drawPicture, from raw RGBA of `width` x `height`.
    void drawPixels(const std::uint8_t* rgba, int width, int height, const graphics::Rectangle& region,
                    const graphics::Matrix& m, float alpha, bool smoothing, unsigned tint);

    graphics::FontRegistry* fonts() const { return _fonts; }
    bool smoothing() const { return _smoothing; }

    // A transparent picture of the size, or none for an empty or oversized one.
    static std::shared_ptr<Picture> makePicture(int width, int height, std::uint32_t argb = 0);
    // The smallest rectangle holding every pixel that is not fully transparent (empty when none).
    static graphics::Rectangle opaqueBounds(const Picture& p);
    static std::shared_ptr<Picture> crop(const Picture& p, const graphics::Rectangle& r);

    // The object drawn in its own space (its position, scale and rotation left out), smoothed.
    // A child named "hint" gives the capture rectangle, is hidden (and stays so) and nothing is
    // trimmed; otherwise the object's bounds are captured and fully transparent margins cut
    // away. None (logged) when there is nothing to capture.
    static std::shared_ptr<Picture> rasterize(NativeObject& object, graphics::FontRegistry* fonts);
    // One picture per state of a button (up, then down) or per frame of a library clip (each
    // frame shown and stopped in turn); other objects give one picture. Frames that capture
    // nothing are left out.
    static std::vector<std::shared_ptr<Picture>> rasterizeFrames(NativeObject& object, graphics::FontRegistry* fonts);

private:
    // Pixels of the target that drawing may touch: x0, y0 inclusive, x1, y1 exclusive.
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    PixelBox box(const graphics::Rectangle& r) const;
    // `parent` maps the object's parent space into the picture.
    void drawTree(const NativeObject& object, const graphics::Matrix& parent, float alpha);
    void drawFiltered(const NativeObject& object, const graphics::Matrix& m, float alpha);
    void blend(int x, int y, float r, float g, float b, float a);

    Picture& _target;
    graphics::FontRegistry* _fonts;
    bool _smoothing = true;
    PixelBox _clip;
};

}  // namespace runtime
