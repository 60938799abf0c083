// Scanline loops over the transformed bounds, inverse-mapping each pixel centre to its source.
#include "runtime/native/NativeRasterizer.h"

#include <algorithm>
#include <cmath>

#include "runtime/DebugLog.h"
#include "runtime/native/LibraryClip.h"
#include "runtime/native/NativeButton.h"

namespace runtime {

using graphics::Matrix;
using graphics::Point;
using graphics::Rectangle;

namespace {

// Draws native trees into an RGBA picture with straight alpha, and captures objects as pictures of
// their own. drawTree carries the matrix and alpha down the tree and narrows _clip for masks; the
// drawing calls turn local shapes into pixel boxes within _clip, map pixel centres back to the
// source and hand the colours to blend. Filtered objects take a detour through a separate layer.
// _clip and _smoothing are shared by the calls of one drawing, so whoever changes them must put
// them back.
constexpr int kMaxSide = 8192;

// floor() without a library call per pixel (the build has no SSE4.1 rounding).
inline int floorInt(float v) {
    // The cast cuts toward zero, which is one too high for negative fractions: -0.5 becomes 0, is
    // found greater than v, and gives -1.
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

float channel(unsigned rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; }

// Box blur of an alpha plane, in place, by a radius on each axis (two passes soften it).
void blurAlpha(std::vector<float>& a, int w, int h, int rx, int ry) {
    // Each pass keeps a running sum, so the cost per pixel does not grow with the radius. With rx
    // = 1 the row 0 0 1 0 0 becomes 0 1/3 1/3 1/3 0, then 1/9 2/9 3/9 2/9 1/9: two passes spread
    // by twice the radius.
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        if (rx > 0) {
            for (int y = 0; y < h; ++y) {
                float sum = 0;
                const int n = 2 * rx + 1;
                for (int x = -rx; x <= rx; ++x) sum += (x >= 0 && x < w) ? a[static_cast<std::size_t>(y) * w + x] : 0;
                for (int x = 0; x < w; ++x) {
                    // The divisor is the full window even at the edges, so everything outside the
                    // plane counts as transparent.
                    tmp[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
                    // Moves the window one pixel on: x - rx leaves the sum and x + rx + 1 enters
                    // it.
                    const int out = x - rx, in = x + rx + 1;
                    if (out >= 0) sum -= a[static_cast<std::size_t>(y) * w + out];
                    if (in < w) sum += a[static_cast<std::size_t>(y) * w + in];
                }
            }
            a.swap(tmp);
        }
        if (ry > 0) {
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                const int n = 2 * ry + 1;
                for (int y = -ry; y <= ry; ++y) sum += (y >= 0 && y < h) ? a[static_cast<std::size_t>(y) * w + x] : 0;
                for (int y = 0; y < h; ++y) {
                    tmp[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
                    const int out = y - ry, in = y + ry + 1;
                    if (out >= 0) sum -= a[static_cast<std::size_t>(out) * w + x];
                    if (in < h) sum += a[static_cast<std::size_t>(in) * w + x];
                }
            }
            // Each axis reads a and writes tmp, so the swap leaves the result in a for the next
            // axis or pass.
            a.swap(tmp);
        }
    }
}

}  // namespace

// Rounds outward and keeps the end exclusive: 2.3 to 5.1 becomes 2 to 6, covering pixels 2 through
// 5. A rectangle outside _clip may come back with its end before its start, which makes the
// callers' loops run zero times.
NativeRasterizer::PixelBox NativeRasterizer::box(const Rectangle& r) const {
    PixelBox b{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
               static_cast<int>(std::ceil(r.right())), static_cast<int>(std::ceil(r.bottom()))};
    b.x0 = std::max(b.x0, _clip.x0);
    b.y0 = std::max(b.y0, _clip.y0);
    b.x1 = std::min(b.x1, _clip.x1);
    b.y1 = std::min(b.y1, _clip.y1);
    return b;
}

std::shared_ptr<Picture> NativeRasterizer::makePicture(int width, int height, std::uint32_t argb) {
    // Callers rely on null here for empty or oversized areas, since their sizes come straight from
    // bounds.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = height;
    p->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Reorders 0xAARRGGBB into the picture's byte order: 0x80FF0000 is stored as FF 00 00 80.
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    for (std::size_t i = 0; i < p->rgba.size(); i += 4) std::copy(px, px + 4, p->rgba.begin() + static_cast<long>(i));
    return p;
}

Rectangle NativeRasterizer::opaqueBounds(const Picture& p) {
    // Starts inside out so that the first pixel found sets all four edges; x1 still at -1
    // afterwards means the picture is fully transparent.
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // The edges found are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

std::shared_ptr<Picture> NativeRasterizer::crop(const Picture& p, const Rectangle& r) {
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    auto out = makePicture(static_cast<int>(r.width), static_cast<int>(r.height));
    if (!out) return nullptr;
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            // Parts of the rectangle beyond the source keep the fill given by makePicture.
            if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
            std::copy_n(p.rgba.begin() + static_cast<long>((static_cast<std::size_t>(sy) * p.width + sx) * 4), 4,
                        out->rgba.begin() + static_cast<long>((static_cast<std::size_t>(y) * out->width + x) * 4));
        }
    return out;
}

// Source-over for straight alpha. There is no bounds check, so callers must pass only pixels
// inside the target, which they do by looping over a clipped box.
void NativeRasterizer::blend(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    std::uint8_t* d = _target.rgba.data() + (static_cast<std::size_t>(y) * _target.width + x) * 4;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Opaque source or an empty destination: the source as it is.
    if (a >= 1 || d[3] == 0) {
        d[0] = byte(r);
        d[1] = byte(g);
        d[2] = byte(b);
        d[3] = byte(a);
        return;
    }
    const float da = static_cast<float>(d[3]) * (1.0f / 255.0f);
    const float keep = da * (1 - a);
    // Colours are weighted by alpha and divided by the sum again. White at 0.5 over black at 0.5
    // gives keep 0.25, oa 0.75 and a grey of 0.5 / 0.75 = 0.67.
    const float oa = a + keep;
    const float inv = 1.0f / oa;
    d[0] = byte((r * a + static_cast<float>(d[0]) * (1.0f / 255.0f) * keep) * inv);
    d[1] = byte((g * a + static_cast<float>(d[1]) * (1.0f / 255.0f) * keep) * inv);
    d[2] = byte((b * a + static_cast<float>(d[2]) * (1.0f / 255.0f) * keep) * inv);
    d[3] = byte(oa);
}

void NativeRasterizer::fillRect(const Rectangle& local, const Matrix& m, unsigned rgb, float alpha) {
    if (alpha <= 0 || local.width <= 0 || local.height <= 0) return;
    const Matrix inv = m.inverted();
    const PixelBox b = box(m.transform(local));
    const float r = channel(rgb, 16), g = channel(rgb, 8), bl = channel(rgb, 0);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            // A pixel is painted in full or not at all, depending on its centre. An unrotated
            // width of 2.4 from 0 covers the centres 0.5 and 1.5 but not 2.5.
            const Point p = inv.apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (local.contains(p.x, p.y)) blend(x, y, r, g, bl, alpha);
        }
}

void NativeRasterizer::drawPicture(const Picture& source, const Rectangle& region, const Matrix& m, float alpha,
                                   bool smoothing, unsigned tint) {
    drawPixels(source.rgba.data(), source.width, source.height, region, m, alpha, smoothing, tint);
}

void NativeRasterizer::drawPixels(const std::uint8_t* rgba, int width, int height, const Rectangle& region,
                                  const Matrix& m, float alpha, bool smoothing, unsigned tint) {
    if (!rgba || alpha <= 0 || region.width <= 0 || region.height <= 0) return;
    // The region is placed with its corner at the local origin; region.x and region.y only choose
    // where in the source the texels are read.
    const Rectangle local{0, 0, region.width, region.height};
    const Matrix inv = m.inverted();
    const PixelBox b = box(m.transform(local));
    const float tr = channel(tint, 16), tg = channel(tint, 8), tb = channel(tint, 0);
    const int rx0 = static_cast<int>(region.x), ry0 = static_cast<int>(region.y);
    // rx1 and ry1 are the last texels that may be read, inclusive, held within both the region and
    // the source.
    const int rx1 = std::min(width, rx0 + static_cast<int>(std::ceil(region.width))) - 1;
    const int ry1 = std::min(height, ry0 + static_cast<int>(std::ceil(region.height))) - 1;
    const bool white = tint == 0xFFFFFF;
    // Whole-pixel placement at scale 1: texels map one to one, no filtering needed.
    if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty) &&
        region.x == std::floor(region.x) && region.y == std::floor(region.y)) {
        const int ox = static_cast<int>(m.tx), oy = static_cast<int>(m.ty);
        for (int y = b.y0; y < b.y1; ++y) {
            const int sy = ry0 + (y - oy);
            if (sy < ry0 || sy > ry1) continue;
            for (int x = b.x0; x < b.x1; ++x) {
                const int sx = rx0 + (x - ox);
                if (sx < rx0 || sx > rx1) continue;
                const std::uint8_t* s = rgba + (static_cast<std::size_t>(sy) * width + sx) * 4;
                if (s[3] == 0) continue;
                // An opaque, untinted texel replaces the target as it is, so its bytes can be
                // copied without blending.
                if (s[3] == 255 && alpha >= 1 && white) {
                    std::copy_n(s, 4, _target.rgba.data() + (static_cast<std::size_t>(y) * _target.width + x) * 4);
                    continue;
                }
                blend(x, y, s[0] / 255.0f * tr, s[1] / 255.0f * tg, s[2] / 255.0f * tb, s[3] / 255.0f * alpha);
            }
        }
        return;
    }
    // Integer filtering with 7-bit weights: the sums stay inside 32 bits.
    auto at = [&](int sx, int sy) {
        // Neighbours are held inside the region, so smoothing at an edge repeats the edge texel
        // and does not mix in what lies next to the region in the source.
        sx = std::clamp(sx, rx0, rx1);
        sy = std::clamp(sy, ry0, ry1);
        return rgba + (static_cast<std::size_t>(sy) * width + sx) * 4;
    };
    for (int y = b.y0; y < b.y1; ++y) {
        // The inverse is applied once per row; a step of one pixel in x then shifts the source
        // point by a constant amount, which the loop adds.
        Point p = inv.apply(static_cast<float>(b.x0) + 0.5f, static_cast<float>(y) + 0.5f);
        for (int x = b.x0; x < b.x1; ++x, p.x += inv.a, p.y += inv.b) {
            if (!local.contains(p.x, p.y)) continue;
            const float u = region.x + p.x, v = region.y + p.y;
            std::uint32_t sa = 0, sr = 0, sg = 0, sb = 0, total = 1;
            if (smoothing) {
                // Texel centres lie at half positions. For u = 3.0, fu is 2.5, so x0 is 2 and wx
                // is 64: texels 2 and 3 count equally.
                const float fu = u - 0.5f, fv = v - 0.5f;
                const int x0 = floorInt(fu), y0 = floorInt(fv);
                // Rounding can give the full 128; texel x0 then has weight 0 and x0 + 1 all of it.
                const auto wx = static_cast<std::uint32_t>((fu - static_cast<float>(x0)) * 128.0f + 0.5f);
                const auto wy = static_cast<std::uint32_t>((fv - static_cast<float>(y0)) * 128.0f + 0.5f);
                const std::uint8_t* t[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
                // The four weights add up to 128 * 128 = 16384, the total used below.
                const std::uint32_t w[4] = {(128 - wx) * (128 - wy), wx * (128 - wy), (128 - wx) * wy, wx * wy};
                for (int k = 0; k < 4; ++k) {
                    const std::uint32_t wa = w[k] * t[k][3];
                    sa += wa;
                    // Dividing by 255 keeps the colour sums on the scale of sa, so sr / sa lies
                    // between 0 and 1. Weighting by alpha keeps the colour of transparent texels
                    // out of the edges.
                    sr += wa / 255 * t[k][0];
                    sg += wa / 255 * t[k][1];
                    sb += wa / 255 * t[k][2];
                }
                total = 128 * 128;
            } else {
                const std::uint8_t* t = at(floorInt(u), floorInt(v));
                sa = t[3];
                // Scaled by alpha like the smoothed sums, so both cases share the code below;
                // total stays 1.
                sr = t[0] * sa / 255;
                sg = t[1] * sa / 255;
                sb = t[2] * sa / 255;
            }
            if (sa == 0) continue;
            // Back to straight colour; the weights were applied to premultiplied texels.
            const float inv255 = 1.0f / 255.0f;
            const float a = static_cast<float>(sa) / static_cast<float>(total) * inv255;
            const float k = 1.0f / static_cast<float>(sa);
            blend(x, y, static_cast<float>(sr) * k * tr, static_cast<float>(sg) * k * tg,
                  static_cast<float>(sb) * k * tb, a * alpha);
        }
    }
}

void NativeRasterizer::draw(const NativeObject& object, const Matrix& m, bool smoothing, float alpha) {
    const bool before = _smoothing;
    // drawTree and what it calls read the setting from the member, so the earlier value is
    // restored after the tree is done.
    _smoothing = smoothing;
    drawTree(object, m, alpha);
    _smoothing = before;
}

void NativeRasterizer::drawTree(const NativeObject& object, const Matrix& parent, float alpha) {
    if (!object.visible) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
    // skipped.
    const float a = alpha * object.alpha;
    if (a <= 0) return;
    // Each call narrows _clip for its own subtree only, and must restore it on every way out or
    // later siblings would be cut by this mask.
    const PixelBox outer = _clip;
    if (object.mask) {
        // Masks are only ever axis-aligned here, so the mapped box is the mask itself.
        _clip = box(parent.transform(*object.mask));
        if (_clip.x1 <= _clip.x0 || _clip.y1 <= _clip.y0) {
            _clip = outer;
            return;
        }
    }
    // The mask above uses parent alone because it lies in the parent's space; content and children
    // need the object's own transform as well.
    const Matrix m = object.transform().then(parent);
    if (!object.filters.empty()) {
        // drawFiltered draws the children too, so they must not be visited again here.
        drawFiltered(object, m, a);
    } else {
        object.drawContent(*this, m, a);
        if (auto* kids = object.children())
            for (const auto& c : *kids) drawTree(*c, m, a);
    }
    _clip = outer;
}

void NativeRasterizer::drawFiltered(const NativeObject& object, const Matrix& m, float alpha) {
    // The object alone into a picture of its own, then each filter's shape under it.
    float margin = 2;
    // One margin serves all the filters, so the widest decides. A default drop shadow needs 4 + 4
    // + 4 + 2 = 14 pixels.
    for (const auto& f : object.filters) margin = std::max(margin, f.blurX + f.blurY + f.distance + 2);
    const Rectangle area = m.transform(object.bounds());
    // The layer starts on a whole target pixel, so the final drawPixels call copies texels one to
    // one without resampling.
    const int ox = static_cast<int>(std::floor(area.x - margin)), oy = static_cast<int>(std::floor(area.y - margin));
    const int w = static_cast<int>(std::ceil(area.width + 2 * margin)) + 1;
    const int h = static_cast<int>(std::ceil(area.height + 2 * margin)) + 1;
    auto layer = makePicture(w, h);
    if (!layer) return;
    {
        NativeRasterizer inner(*layer, _fonts);
        inner._smoothing = _smoothing;
        Matrix shifted = m;
        shifted.tx -= static_cast<float>(ox);
        shifted.ty -= static_cast<float>(oy);
        // Drawn at alpha 1 because alpha is applied when the layer is composed. Overlapping
        // children therefore fade as one image, and alpha does not count twice.
        object.drawContent(inner, shifted, 1);
        if (auto* kids = object.children())
            for (const auto& c : *kids) inner.drawTree(*c, shifted, 1);
    }
    std::vector<float> mask(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(layer->rgba[i * 4 + 3]) / 255.0f;
    for (const auto& f : object.filters) {
        // Each filter starts from the sharp silhouette, not from the previous filter's blurred
        // one.
        std::vector<float> a = mask;
        // The radius is half the blur because the two passes double its reach: a blur of 4 uses
        // radius 2 and spreads 4 pixels.
        blurAlpha(a, w, h, static_cast<int>(std::lround(f.blurX / 2)), static_cast<int>(std::lround(f.blurY / 2)));
        const float rad = f.angle * 3.14159265f / 180.0f;
        // Shadows move by whole pixels: distance 4 at 45 degrees is 2.83 on each axis, rounded to
        // 3. A glow stays in place.
        const int dx = f.kind == NativeFilter::Kind::DropShadow ? static_cast<int>(std::lround(std::cos(rad) * f.distance)) : 0;
        const int dy = f.kind == NativeFilter::Kind::DropShadow ? static_cast<int>(std::lround(std::sin(rad) * f.distance)) : 0;
        const float r = channel(f.color, 16), g = channel(f.color, 8), b = channel(f.color, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int tx = ox + x + dx, ty = oy + y + dy;
                if (tx < _clip.x0 || ty < _clip.y0 || tx >= _clip.x1 || ty >= _clip.y1) continue;
                // Strength is capped before the alphas apply, so it hardens the edge without
                // exceeding the filter's alpha: 0.3 at strength 2 gives 0.6, and 0.8 gives 1.
                const float v = std::min(1.0f, a[static_cast<std::size_t>(y) * w + x] * f.strength) * f.alpha * alpha;
                blend(tx, ty, r, g, b, v);
            }
    }
    // The object goes on last, over its filters. _clip still holds its mask here, so the mask cuts
    // filters and object alike.
    drawPixels(layer->rgba.data(), w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)},
               Matrix{1, 0, 0, 1, static_cast<float>(ox), static_cast<float>(oy)}, alpha, false, 0xFFFFFF);
}

std::shared_ptr<Picture> NativeRasterizer::rasterize(NativeObject& object, graphics::FontRegistry* fonts) {
    Rectangle capture = object.bounds();
    bool trim = true;
    if (auto* sprite = dynamic_cast<NativeSprite*>(&object))
        if (auto hint = sprite->getChildByName("hint")) {
            capture = hint->transform().transform(hint->bounds());
            // The hint marks the area and must not appear in the picture. It stays hidden after
            // the call.
            hint->visible = false;
            trim = false;
        }
    // Fractions are cut off, so a capture 10.9 wide gives 10 pixels, and one narrower than a pixel
    // gives no picture.
    const int w = static_cast<int>(capture.width), h = static_cast<int>(capture.height);
    auto picture = makePicture(w, h);
    if (!picture) {
        debugLog("NativeRasterizer.rasterize: '" + object.name + "' has nothing to capture (" + std::to_string(w) +
                 " x " + std::to_string(h) + ")");
        return nullptr;
    }
    NativeRasterizer r(*picture, fonts);
    // Own space: the object's transform is undone, then the capture corner moved to (0, 0).
    const Matrix m = object.transform().inverted().then(Matrix{1, 0, 0, 1, -capture.x, -capture.y});
    r.draw(object, m, true);
    // With a hint the picture keeps the hinted size, even where it is transparent; without one it
    // is trimmed to the pixels drawn.
    if (!trim) return picture;
    const Rectangle used = opaqueBounds(*picture);
    if (used.width <= 0 || used.height <= 0) {
        debugLog("NativeRasterizer.rasterize: '" + object.name + "' draws nothing");
        return nullptr;
    }
    if (used.width == static_cast<float>(w) && used.height == static_cast<float>(h)) return picture;
    return crop(*picture, used);
}

std::vector<std::shared_ptr<Picture>> NativeRasterizer::rasterizeFrames(NativeObject& object, graphics::FontRegistry* fonts) {
    std::vector<std::shared_ptr<Picture>> out;
    auto add = [&](NativeObject& o) {
        // States or frames that give no picture are left out, so a position in the result need not
        // match a frame number.
        if (auto p = rasterize(o, fonts)) out.push_back(std::move(p));
    };
    if (auto* button = dynamic_cast<NativeButton*>(&object)) {
        for (auto* state : {button->upState.get(), button->downState.get()})
            if (state) add(*state);
    } else if (auto* clip = dynamic_cast<LibraryClip*>(&object)) {
        // Frames count from 1. The clip is really moved and is left on its last frame.
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            add(*clip);
        }
    } else {
        add(object);
    }
    return out;
}

}  // namespace runtime
