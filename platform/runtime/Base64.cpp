// Base64 both ways, with the standard alphabet.
#include "runtime/Base64.h"

namespace runtime {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 outside the alphabet; '=' is also -1, so the decoder
// handles padding before calling this.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string base64Encode(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes need 8.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t n = size - i < 3 ? size - i : 3;
        std::uint32_t chunk = static_cast<std::uint32_t>(data[i]) << 16;
        if (n > 1) chunk |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (n > 2) chunk |= data[i + 2];
        // A single byte 0x4D makes the chunk 0x4D0000, whose top sixes are 19 and 16, so the text
        // is "TQ==".
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += n > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

bool base64Decode(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = valueOf(c);
        if (v < 0 || padding) return false;
        // Old bits shift out of the top of the unsigned value harmlessly, as only the lowest
        // `bits` bits are still unread.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Fewer than 8 leftover bits are dropped and padding is optional: "TQ" and "TQ==" both give
    // 0x4D.
    return true;
}

}  // namespace runtime
