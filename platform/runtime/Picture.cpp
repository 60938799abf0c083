// Checked PNG decoding through stb_image. JPEG is refused before any decoding: every picture
// the game ships or fetches is PNG, and stb_image's JPEG path is not safe on damaged files.
#include "runtime/Picture.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace runtime {

namespace {
bool isPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}
std::uint32_t bigEndian(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}

// stb_image copies an empty first IDAT chunk from a null buffer (undefined, if harmless in
// practice): such chunks, which hold nothing, are left out. None when there are none; the
// chunk walk stops at the first one that does not fit, and stb reports the damage.
std::optional<std::string> withoutEmptyData(std::string_view b) {
    std::vector<std::pair<std::size_t, std::size_t>> drop;  // offset, length of each empty IDAT
    for (std::size_t at = 8; b.size() - at >= 12;) {
        const std::uint32_t length = bigEndian(b.data() + at);
        if (length > b.size() - at - 12) break;
        if (length == 0 && b.compare(at + 4, 4, "IDAT") == 0) drop.emplace_back(at, 12);
        at += 12 + length;
    }
    if (drop.empty()) return std::nullopt;
    std::string out;
    out.reserve(b.size());
    std::size_t from = 0;
    for (auto [at, n] : drop) {
        out.append(b.substr(from, at - from));
        from = at + n;
    }
    out.append(b.substr(from));
    return out;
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
    const std::optional<std::string> cleaned = withoutEmptyData(bytes);
    if (cleaned) bytes = *cleaned;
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
