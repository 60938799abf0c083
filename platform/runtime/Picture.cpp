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
// stb_image gives no reason when its inflater runs out of memory.
const char* failureReason() {
    const char* why = stbi_failure_reason();
    return why ? why : "out of memory";
}

std::uint32_t bigEndian(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}

// Walks the chunks up to IEND. Each must lie inside the file: stb_image reserves memory for a
// data chunk's claimed length before it reads the chunk, so a few bytes claiming gigabytes
// would cost gigabytes. Empty IDAT chunks, which hold nothing, are left out: stb_image copies
// an empty first one from a null buffer. Answers the reason when a chunk does not fit, and
// in `cleaned` the bytes without empty data chunks when there were any.
std::optional<std::string> walkChunks(std::string_view b, std::optional<std::string>& cleaned) {
    std::vector<std::size_t> empty;  // offsets of empty IDAT chunks
    std::size_t at = 8;
    for (;;) {
        if (b.size() - at < 12) return "the file ends inside a chunk";
        const std::uint32_t length = bigEndian(b.data() + at);
        if (length > b.size() - at - 12) return "a chunk claims more bytes than the file holds";
        const std::string_view type = b.substr(at + 4, 4);
        if (length == 0 && type == "IDAT") empty.push_back(at);
        at += 12 + length;
        if (type == "IEND") break;
    }
    if (empty.empty()) return std::nullopt;
    std::string out;
    out.reserve(b.size());
    std::size_t from = 0;
    for (std::size_t skip : empty) {
        out.append(b.substr(from, skip - from));
        from = skip + 12;
    }
    out.append(b.substr(from));
    cleaned = std::move(out);
    return std::nullopt;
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
    std::optional<std::string> cleaned;
    if (auto damage = walkChunks(bytes, cleaned)) {
        error = "damaged PNG: " + *damage;
        return nullptr;
    }
    if (cleaned) bytes = *cleaned;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        error = std::string("unreadable picture header (") + failureReason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is out of range";
        return nullptr;
    }
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!px) {
        error = std::string("cannot decode the picture (") + failureReason() + ")";
        return nullptr;
    }
    auto pic = std::make_shared<Picture>();
    pic->width = w;
    pic->height = h;
    pic->rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return pic;
}

bool Picture::size(std::string_view bytes, int& width, int& height) {
    if (!isPng(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    int comp = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                                 &height, &comp) != 0;
}

}  // namespace runtime
