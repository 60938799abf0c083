// Checked PNG decoding through stb_image. JPEG is refused before any decoding: every picture
// the game ships or fetches is PNG, and stb_image's JPEG path is not safe on damaged files.
#include "runtime/Picture.h"

#include <stb/stb_image.h>

#include <cstring>

namespace runtime {

namespace {
bool isPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}
}  // namespace

std::shared_ptr<Picture> Picture::decode(std::string_view bytes, std::string& error, int maxSide) {
    if (isJpeg(bytes)) {
        error = "a JPEG picture, which is not read (pictures are PNG)";
        return nullptr;
    }
    if (!isPng(bytes)) {
        error = "not a PNG file";
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        error = std::string("unreadable picture header (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is out of range";
        return nullptr;
    }
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!px) {
        error = std::string("cannot decode the picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto pic = std::make_shared<Picture>();
    pic->width = w;
    pic->height = h;
    pic->rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return pic;
}

}  // namespace runtime
