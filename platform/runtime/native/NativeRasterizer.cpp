// Scanline loops over the transformed bounds, inverse-mapping each pixel centre to its source.
#include "runtime/native/NativeRasterizer.h"

#include <algorithm>
#include <cmath>

#include "runtime/DebugLog.h"
#include "runtime/native/LibraryClip.h"
#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeButton.h"
#include "runtime/native/NativeShape.h"
#include "runtime/native/NativeTextField.h"

namespace runtime {

using gyrfal::Matrix;
using gyrfal::Point;
using gyrfal::Rectangle;

namespace {

constexpr int kMaxSide = 8192;

struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

PixelBox clipBox(const Rectangle& r, int w, int h) {
    PixelBox b{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
               static_cast<int>(std::ceil(r.right())), static_cast<int>(std::ceil(r.bottom()))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, w);
    b.y1 = std::min(b.y1, h);
    return b;
}

float channel(unsigned rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; }

// Box blur of an alpha plane, in place, by a radius on each axis (two passes soften it).
void blurAlpha(std::vector<float>& a, int w, int h, int rx, int ry) {
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        if (rx > 0) {
            for (int y = 0; y < h; ++y) {
                float sum = 0;
                const int n = 2 * rx + 1;
                for (int x = -rx; x <= rx; ++x) sum += (x >= 0 && x < w) ? a[static_cast<std::size_t>(y) * w + x] : 0;
                for (int x = 0; x < w; ++x) {
                    tmp[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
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
            a.swap(tmp);
        }
    }
}

}  // namespace

std::shared_ptr<Picture> NativeRasterizer::makePicture(int width, int height, std::uint32_t argb) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = height;
    p->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    for (std::size_t i = 0; i < p->rgba.size(); i += 4) std::copy(px, px + 4, p->rgba.begin() + static_cast<long>(i));
    return p;
}

Rectangle NativeRasterizer::opaqueBounds(const Picture& p) {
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
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

std::shared_ptr<Picture> NativeRasterizer::crop(const Picture& p, const Rectangle& r) {
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    auto out = makePicture(static_cast<int>(r.width), static_cast<int>(r.height));
    if (!out) return nullptr;
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
            std::copy_n(p.rgba.begin() + static_cast<long>((static_cast<std::size_t>(sy) * p.width + sx) * 4), 4,
                        out->rgba.begin() + static_cast<long>((static_cast<std::size_t>(y) * out->width + x) * 4));
        }
    return out;
}

void NativeRasterizer::blend(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    std::uint8_t* d = _target.rgba.data() + (static_cast<std::size_t>(y) * _target.width + x) * 4;
    const float da = static_cast<float>(d[3]) / 255.0f;
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto mix = [&](std::uint8_t dc, float sc) {
        const float v = (sc * a + static_cast<float>(dc) / 255.0f * da * (1 - a)) / oa;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    d[0] = mix(d[0], r);
    d[1] = mix(d[1], g);
    d[2] = mix(d[2], b);
    d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
}

void NativeRasterizer::fillRect(const Rectangle& local, const Matrix& m, unsigned rgb, float alpha) {
    if (alpha <= 0 || local.width <= 0 || local.height <= 0) return;
    const Matrix inv = m.inverted();
    const PixelBox b = clipBox(m.transform(local), _target.width, _target.height);
    const float r = channel(rgb, 16), g = channel(rgb, 8), bl = channel(rgb, 0);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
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
    const Rectangle local{0, 0, region.width, region.height};
    const Matrix inv = m.inverted();
    const PixelBox b = clipBox(m.transform(local), _target.width, _target.height);
    const float tr = channel(tint, 16), tg = channel(tint, 8), tb = channel(tint, 0);
    const int rx0 = static_cast<int>(region.x), ry0 = static_cast<int>(region.y);
    const int rx1 = std::min(width, rx0 + static_cast<int>(std::ceil(region.width))) - 1;
    const int ry1 = std::min(height, ry0 + static_cast<int>(std::ceil(region.height))) - 1;
    auto texel = [&](int sx, int sy, float* out) {
        sx = std::clamp(sx, rx0, rx1);
        sy = std::clamp(sy, ry0, ry1);
        const std::uint8_t* s = rgba + (static_cast<std::size_t>(sy) * width + sx) * 4;
        const float a = static_cast<float>(s[3]) / 255.0f;
        // Premultiplied while filtering, so transparent texels bring no colour along.
        out[0] = static_cast<float>(s[0]) / 255.0f * a;
        out[1] = static_cast<float>(s[1]) / 255.0f * a;
        out[2] = static_cast<float>(s[2]) / 255.0f * a;
        out[3] = a;
    };
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Point p = inv.apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (!local.contains(p.x, p.y)) continue;
            float c[4] = {0, 0, 0, 0};
            const float u = region.x + p.x, v = region.y + p.y;
            if (smoothing) {
                const float fu = u - 0.5f, fv = v - 0.5f;
                const int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
                const float ax = fu - static_cast<float>(x0), ay = fv - static_cast<float>(y0);
                float t00[4], t10[4], t01[4], t11[4];
                texel(x0, y0, t00);
                texel(x0 + 1, y0, t10);
                texel(x0, y0 + 1, t01);
                texel(x0 + 1, y0 + 1, t11);
                for (int k = 0; k < 4; ++k)
                    c[k] = (t00[k] * (1 - ax) + t10[k] * ax) * (1 - ay) + (t01[k] * (1 - ax) + t11[k] * ax) * ay;
            } else {
                texel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), c);
            }
            if (c[3] <= 0) continue;
            blend(x, y, c[0] / c[3] * tr, c[1] / c[3] * tg, c[2] / c[3] * tb, c[3] * alpha);
        }
}

void NativeRasterizer::draw(const NativeObject& object, const Matrix& m, bool smoothing, float alpha) {
    const bool before = _smoothing;
    _smoothing = smoothing;
    drawTree(object, object.transform().then(m), alpha);
    _smoothing = before;
}

void NativeRasterizer::drawTree(const NativeObject& object, const Matrix& m, float alpha) {
    if (!object.visible) return;
    const float a = alpha * object.alpha;
    if (a <= 0) return;
    if (!object.filters.empty()) {
        drawFiltered(object, m, a);
        return;
    }
    object.drawContent(*this, m, a);
    if (auto* kids = object.children())
        for (const auto& c : *kids) drawTree(*c, c->transform().then(m), a);
}

void NativeRasterizer::drawFiltered(const NativeObject& object, const Matrix& m, float alpha) {
    // The object alone into a picture of its own, then each filter's shape under it.
    float margin = 2;
    for (const auto& f : object.filters) margin = std::max(margin, f.blurX + f.blurY + f.distance + 2);
    const Rectangle area = m.transform(object.bounds());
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
        object.drawContent(inner, shifted, 1);
        if (auto* kids = object.children())
            for (const auto& c : *kids) inner.drawTree(*c, c->transform().then(shifted), 1);
    }
    std::vector<float> mask(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(layer->rgba[i * 4 + 3]) / 255.0f;
    for (const auto& f : object.filters) {
        std::vector<float> a = mask;
        blurAlpha(a, w, h, static_cast<int>(std::lround(f.blurX / 2)), static_cast<int>(std::lround(f.blurY / 2)));
        const float rad = f.angle * 3.14159265f / 180.0f;
        const int dx = f.kind == NativeFilter::Kind::DropShadow ? static_cast<int>(std::lround(std::cos(rad) * f.distance)) : 0;
        const int dy = f.kind == NativeFilter::Kind::DropShadow ? static_cast<int>(std::lround(std::sin(rad) * f.distance)) : 0;
        const float r = channel(f.color, 16), g = channel(f.color, 8), b = channel(f.color, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int tx = ox + x + dx, ty = oy + y + dy;
                if (tx < 0 || ty < 0 || tx >= _target.width || ty >= _target.height) continue;
                const float v = std::min(1.0f, a[static_cast<std::size_t>(y) * w + x] * f.strength) * f.alpha * alpha;
                blend(tx, ty, r, g, b, v);
            }
    }
    drawPixels(layer->rgba.data(), w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)},
               Matrix{1, 0, 0, 1, static_cast<float>(ox), static_cast<float>(oy)}, alpha, false, 0xFFFFFF);
}

std::shared_ptr<Picture> NativeRasterizer::rasterize(NativeObject& object, gyrfal::FontRegistry* fonts) {
    Rectangle capture = object.bounds();
    bool trim = true;
    if (auto* sprite = dynamic_cast<NativeSprite*>(&object))
        if (auto hint = sprite->getChildByName("hint")) {
            capture = hint->transform().transform(hint->bounds());
            hint->visible = false;
            trim = false;
        }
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
    if (!trim) return picture;
    const Rectangle used = opaqueBounds(*picture);
    if (used.width <= 0 || used.height <= 0) {
        debugLog("NativeRasterizer.rasterize: '" + object.name + "' draws nothing");
        return nullptr;
    }
    if (used.width == static_cast<float>(w) && used.height == static_cast<float>(h)) return picture;
    return crop(*picture, used);
}

std::vector<std::shared_ptr<Picture>> NativeRasterizer::rasterizeFrames(NativeObject& object, gyrfal::FontRegistry* fonts) {
    std::vector<std::shared_ptr<Picture>> out;
    auto add = [&](NativeObject& o) {
        if (auto p = rasterize(o, fonts)) out.push_back(std::move(p));
    };
    if (auto* button = dynamic_cast<NativeButton*>(&object)) {
        for (auto* state : {button->upState.get(), button->downState.get()})
            if (state) add(*state);
    } else if (auto* clip = dynamic_cast<LibraryClip*>(&object)) {
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            add(*clip);
        }
    } else {
        add(object);
    }
    return out;
}

// --- the objects' own drawing ----------------------------------------------------------------

void NativeShape::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    r.fillRect({0, 0, rectWidth, rectHeight}, m, color, alpha * fillAlpha);
}

Rectangle NativeBitmap::contentBounds() const {
    if (!picture) return {};
    return {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
}

void NativeBitmap::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    if (!picture || picture->rgba.empty()) return;
    r.drawPicture(*picture, contentBounds(), m, alpha, smoothing && r.smoothing());
}

void NativeTextField::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    gyrfal::FontRegistry* fonts = r.fonts();
    if (!fonts || text.empty()) return;
    gyrfal::TextFormat f;
    f.family = format.font;
    f.size = format.size;
    f.bold = format.bold;
    f.hAlign = format.align;
    f.vAlign = gyrfal::VAlign::Top;
    f.wordWrap = wordWrap;
    // Glyphs at the pixel size the picture shows them at, so they stay crisp when scaled.
    const float scale = std::max(0.05f, std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
    const auto layout = gyrfal::TextLayout::layout(*fonts, text, boxWidth, boxHeight, f, scale);
    const int page = gyrfal::GlyphCache::kPageSize;
    for (const auto& q : layout.glyphs) {
        const std::uint8_t* px = fonts->glyphs().pagePixels(q.page);
        const Rectangle region{q.u0 * page, q.v0 * page, (q.u1 - q.u0) * page, (q.v1 - q.v0) * page};
        // Texels to the glyph's box in the field, then to the picture.
        const float sx = (q.x1 - q.x0) / region.width, sy = (q.y1 - q.y0) / region.height;
        const Matrix local{sx, 0, 0, sy, q.x0, q.y0};
        r.drawPixels(px, page, page, region, local.then(m), alpha, true, format.color);
    }
}

Rectangle NativeButton::contentBounds() const {
    const auto& s = currentState();
    if (!s) return {};
    return s->transform().transform(s->bounds());
}

std::shared_ptr<NativeObject> NativeButton::hitTest(Point local) {
    if (!visible || !mouseEnabled || !upState) return nullptr;
    const Point p = upState->transform().inverted().apply(local.x, local.y);
    return upState->hitTest(p) ? shared_from_this() : nullptr;
}

void NativeButton::drawContent(NativeRasterizer& r, const Matrix& m, float alpha) const {
    if (const auto& s = currentState()) r.draw(*s, m, r.smoothing(), alpha);
}

}  // namespace runtime
