// Pixel operations over the runtime's pictures, drawing through the native rasteriser.
#include "framework/host/PictureOps.h"

#include "runtime/Embedded.h"
#include "runtime/native/NativeRasterizer.h"

namespace framework {

// Creates, decodes, reads, writes, draws and empties pictures whose pixels lie row by row as four
// bytes in the order red, green, blue, alpha. A failed allocation becomes an empty picture here,
// so callers test isEmpty rather than null.
PicturePtr makePicture(int width, int height) {
    auto p = runtime::NativeRasterizer::makePicture(width, height);
    return p ? p : std::make_shared<runtime::Picture>();
}

PicturePtr decodeEmbeddedPicture(const std::string& path, std::string& error) {
    // Cleared first so that a null result with an empty text means a missing file, whatever the
    // caller's string held before.
    error.clear();
    // Fetched beside the page and decoded by the browser already.
    if (auto picture = runtime::takeDecodedPicture(path)) return picture;
    auto bytes = runtime::embeddedFile(path);
    if (!bytes) return nullptr;
    return runtime::Picture::decode(*bytes, error);
}

std::uint32_t getPixel32(const runtime::Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    // In a picture 10 wide, (3, 2) is pixel 23 and starts at byte 92. The cast makes the product
    // std::size_t, so large pictures do not overflow int.
    const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return (std::uint32_t(px[3]) << 24) | (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
}

void setPixel32(runtime::Picture& p, int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    px[0] = (argb >> 16) & 0xff;
    px[1] = (argb >> 8) & 0xff;
    px[2] = argb & 0xff;
    px[3] = (argb >> 24) & 0xff;
}

void drawScaled(runtime::Picture& target, const runtime::Picture& source, double scale, double dx, double dy) {
    // Written as a negation so that a NaN scale is turned away too.
    if (isEmpty(target) || isEmpty(source) || !(scale > 0)) return;
    runtime::NativeRasterizer raster(target, nullptr);
    graphics::Matrix m;
    m.a = m.d = static_cast<float>(scale);
    m.tx = static_cast<float>(dx);
    m.ty = static_cast<float>(dy);
    raster.drawPicture(source, {0, 0, static_cast<float>(source.width), static_cast<float>(source.height)}, m, 1, true);
}

void release(runtime::Picture& p) {
    p.width = p.height = 0;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(p.rgba);
}

}  // namespace framework
