// A picture in memory (top-down RGBA, straight alpha) and the few pixel operations the
// framework needs: scaled drawing with smoothing, copying a region, finding the opaque part.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace framework {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class BitmapData {
public:
    // Fully transparent; sizes below 0 count as 0.
    BitmapData(int width, int height);
    BitmapData(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    const std::vector<std::uint8_t>& pixels() const { return _rgba; }
    std::vector<std::uint8_t>& pixels() { return _rgba; }

    // 0xAARRGGBB; 0 outside the picture.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void fill(std::uint32_t argb);

    // Draws `src` scaled by `scale`, its top-left corner at (dx, dy) in this picture, with
    // bilinear smoothing and source-over blending.
    void drawScaled(const BitmapData& src, double scale, double dx, double dy);
    // Copies a region of `src` unchanged (no blending) to (dx, dy).
    void copyPixels(const BitmapData& src, const PixelRect& from, int dx, int dy);
    // The smallest rectangle holding every pixel that is not fully transparent; none when
    // every pixel is transparent.
    std::optional<PixelRect> opaqueBounds() const;

    // Frees the pixels (the picture becomes 0 x 0), as the loaders do after their callback.
    void dispose();

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _rgba;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace framework
