// Pixel operations of the framework's in-memory pictures.
#include "framework/host/BitmapData.h"

#include <algorithm>
#include <cmath>

namespace framework {

// Stores pictures as rows of four-byte RGBA pixels and draws, copies and measures them. The buffer
// is kept at width x height x 4 bytes, and the pixel methods rely on that after checking or
// clipping their coordinates. Offsets are computed in size_t, since 30000 x 30000 x 4 already
// exceeds a 32-bit int. Scaled drawing maps each target pixel back into the source, samples it
// there and blends the result over what is present.
BitmapData::BitmapData(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _rgba(static_cast<std::size_t>(_width) * _height * 4, 0) {}

BitmapData::BitmapData(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(std::max(0, width)), _height(std::max(0, height)), _rgba(std::move(rgba)) {
    // Makes the buffer fit the size: a 2 x 2 picture needs 16 bytes, so 12 given bytes leave the
    // last pixel transparent, and surplus bytes are cut off.
    _rgba.resize(static_cast<std::size_t>(_width) * _height * 4, 0);
}

// Reorders the stored bytes: 10 20 30 FF in hex reads as 0xFF102030. The 0 for a point outside is
// also the value of a transparent black pixel.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = (argb >> 16) & 0xff;
    p[1] = (argb >> 8) & 0xff;
    p[2] = argb & 0xff;
    p[3] = (argb >> 24) & 0xff;
}

void BitmapData::fill(std::uint32_t argb) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) setPixel32(x, y, argb);
}

namespace {

// Bilinear sample of straight-alpha RGBA, weighted by alpha so transparent texels add no colour.
void sample(const BitmapData& src, double sx, double sy, double out[4]) {
    // Texel centres lie at half positions: 0.5 hits texel 0 exactly, and 1.0 mixes texels 0 and 1
    // equally.
    sx -= 0.5;
    sy -= 0.5;
    // Floor, not truncation, keeps the fractions within 0 to 1 left of the first centre: 0.25
    // becomes -0.25, giving x0 = -1 and fx = 0.75.
    int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    double fx = sx - x0, fy = sy - y0;
    double acc[4] = {0, 0, 0, 0};
    const auto& px = src.pixels();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the edge repeat the edge texel. The source must not be empty, or
            // the upper bound would be -1; drawScaled sees to that.
            int x = std::clamp(x0 + i, 0, src.width() - 1), y = std::clamp(y0 + j, 0, src.height() - 1);
            double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * src.width() + x) * 4];
            // With an opaque texel of red 255 and a transparent one at half weight each, the sums
            // are 127.5 and 0.5, so the division below restores red 255 at alpha 0.5 instead of
            // darkening it.
            double a = p[3] / 255.0 * w;
            acc[0] += p[0] * a;
            acc[1] += p[1] * a;
            acc[2] += p[2] * a;
            acc[3] += a;
        }
    if (acc[3] > 0) {
        out[0] = acc[0] / acc[3];
        out[1] = acc[1] / acc[3];
        out[2] = acc[2] / acc[3];
    } else {
        out[0] = out[1] = out[2] = 0;
    }
    out[3] = acc[3];
}

}  // namespace

void BitmapData::drawScaled(const BitmapData& src, double scale, double dx, double dy) {
    // Written as a negation so that a NaN scale is refused too.
    if (src.empty() || empty() || !(scale > 0)) return;
    double sw = src.width() * scale, sh = src.height() * scale;
    int x0 = std::max(0, static_cast<int>(std::floor(dx))), y0 = std::max(0, static_cast<int>(std::floor(dy)));
    // The area is rounded outwards and clipped: a 10-wide source at scale 0.5 and dx 1.5 spans 1.5
    // to 6.5, so columns 1 to 6 are visited.
    int x1 = std::min(_width, static_cast<int>(std::ceil(dx + sw)));
    int y1 = std::min(_height, static_cast<int>(std::ceil(dy + sh)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double cx = (x + 0.5 - dx) / scale, cy = (y + 0.5 - dy) / scale;
            // Drops border pixels whose centre misses the source: with dx 1.75 and scale 0.5,
            // column 1 maps to -0.5.
            if (cx < 0 || cy < 0 || cx > src.width() || cy > src.height()) continue;
            double s[4];
            sample(src, cx, cy, s);
            std::uint8_t* d = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
            // Source-over on straight alpha: 200 at alpha 0.5 over 100 at alpha 0.5 gives alpha
            // 0.75 and (100 + 25) / 0.75, rounded to 167.
            double da = d[3] / 255.0, oa = s[3] + da * (1 - s[3]);
            for (int c = 0; c < 3; ++c) {
                double v = oa > 0 ? (s[c] * s[3] + d[c] * da * (1 - s[3])) / oa : 0;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa * 255.0, 0.0, 255.0)));
        }
}

// Pixels outside either picture are skipped without shifting the rest: from.x = -2 and width 5 at
// dx 0 leaves columns 0 and 1 alone and fills 2 to 4 from source columns 0 to 2.
void BitmapData::copyPixels(const BitmapData& src, const PixelRect& from, int dx, int dy) {
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            int sx = from.x + x, sy = from.y + y, tx = dx + x, ty = dy + y;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
            if (tx < 0 || ty < 0 || tx >= _width || ty >= _height) continue;
            std::copy_n(&src._rgba[(static_cast<std::size_t>(sy) * src._width + sx) * 4], 4,
                        &_rgba[(static_cast<std::size_t>(ty) * _width + tx) * 4]);
        }
}

std::optional<PixelRect> BitmapData::opaqueBounds() const {
    int minX = _width, minY = _height, maxX = -1, maxY = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (_rgba[(static_cast<std::size_t>(y) * _width + x) * 4 + 3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX stays -1 when no pixel has alpha. Both bounds are inclusive, so columns 2 to 4 make a
    // width of 3.
    if (maxX < 0) return std::nullopt;
    return PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void BitmapData::dispose() {
    _width = _height = 0;
    // Swapping with a new vector gives the memory back, whereas clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(_rgba);
}

}  // namespace framework
