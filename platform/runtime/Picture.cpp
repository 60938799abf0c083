// Checked PNG decoding through stb_image. JPEG is refused before any decoding: every picture
// the game ships or fetches is PNG, and stb_image's JPEG path is not safe on damaged files.
#include "runtime/Picture.h"

#include <stb/stb_image.h>

#include <array>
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

std::uint32_t bigEndian(std::string_view b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// PNG's chunk checksum (CRC-32 of ISO 3309), eight bytes a step: a page's megabytes are
// checked on the game thread.
std::uint32_t crc32(std::string_view b, std::size_t from, std::size_t count) {
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    static const Tables t = [] {
        Tables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    auto le32 = [](const unsigned char* p) {
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    };
    std::uint32_t c = 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + from;
    for (; count >= 8; p += 8, count -= 8) {
        const std::uint32_t lo = c ^ le32(p), hi = le32(p + 4);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
            t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; count > 0; ++p, --count) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool pngIsWhole(std::string_view b, std::string& error) {
    std::size_t at = 8;
    bool data = false;
    while (b.size() - at >= 12) {
        const std::uint32_t length = bigEndian(b, at);
        if (length > b.size() - at - 12) break;
        if (crc32(b, at + 4, length + 4) != bigEndian(b, at + 8 + length)) {
            error = "a chunk of the picture is damaged (checksum)";
            return false;
        }
        const std::string_view type = b.substr(at + 4, 4);
        if (type == "IDAT") data = true;
        if (type == "IEND") {
            if (data) return true;
            break;
        }
        at += 12 + length;
    }
    error = "the picture's file is cut short";
    return false;
}

bool isReadFormat(std::string_view b, std::string& error) {
    if (isPng(b)) return true;
    error = isJpeg(b) ? "a JPEG picture, which is not read (pictures are PNG)" : "not a PNG file";
    return false;
}

}  // namespace

std::shared_ptr<Picture> Picture::decode(std::string_view bytes, std::string& error, int maxSide) {
    if (!isReadFormat(bytes, error)) return nullptr;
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

bool Picture::check(std::string_view bytes, int& width, int& height, std::string& error, int maxSide) {
    // Measured as a decode would take it: PNG only.
    if (!isReadFormat(bytes, error)) return false;
    int w = 0, h = 0;
    if (!size(bytes, w, h)) {
        error = std::string("unreadable picture header (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is out of range";
        return false;
    }
    if (!pngIsWhole(bytes, error)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace runtime
