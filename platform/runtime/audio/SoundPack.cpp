// Sound pack table reader; trusts nothing in the file.
#include "runtime/audio/SoundPack.h"

#include <cstring>
#include <set>

namespace runtime {

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of `p` matters: 01 02 00
// 00 gives 513. Each byte is widened first, because shifting a promoted int by 24 could overflow
// it.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF) and no control
// characters: class names end up in logs and lookups.
bool validName(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Refuses zero bytes too, which a name could otherwise hold since its length comes from
        // the table.
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        // The lead byte's high bits tell how many bytes follow, and its low bits start the code
        // point. E2 82 AC has two to follow: 2, then 0x82, then 0x20AC.
        if ((c & 0xe0) == 0xc0) { extra = 1; cp = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; cp = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; cp = c & 0x07; }
        else return false;
        // i + extra is the index of the sequence's last byte, so a name cut off inside a character
        // is refused before the loop reads past it.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xc0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3f);
        }
        // Smallest code point that needs each number of extra bytes, indexed by `extra`. C0 80
        // decodes to 0, below 0x80, and is refused as overlong.
        static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

std::optional<std::vector<SoundPack::Entry>> SoundPack::read(const std::uint8_t* bytes, std::size_t size,
                                                             std::string& error) {
    // The shortest pack is 12 bytes, the magic and a count; a count of zero is accepted and gives
    // an empty list.
    if (!bytes || size < sizeof(kMagic) + 4 || std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0) {
        error = "not a sound pack";
        return std::nullopt;
    }
    const std::uint32_t count = u32(bytes + sizeof(kMagic));
    std::size_t at = sizeof(kMagic) + 4;
    // Each entry takes at least 11 bytes of table: a bound before anything is reserved.
    if (count > (size - at) / 11) {
        error = "entry count " + std::to_string(count) + " does not fit the file";
        return std::nullopt;
    }
    std::vector<Entry> entries;
    // In a 100-byte file the bound above allows (100 - 12) / 11 = 8 entries, so a false count
    // cannot ask for a huge reservation.
    entries.reserve(count);
    std::set<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        // `at` never passes `size`, so this subtraction cannot wrap; every step forward is checked
        // this way first.
        if (size - at < 2) {
            error = "table ends inside entry " + std::to_string(i);
            return std::nullopt;
        }
        const std::uint16_t nameLength = u16(bytes + at);
        at += 2;
        // One test covers the name and the two 4-byte integers after it, so the reads down to `at
        // += 8` need no other.
        if (size - at < static_cast<std::size_t>(nameLength) + 8) {
            error = "table ends inside entry " + std::to_string(i);
            return std::nullopt;
        }
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(bytes + at), nameLength);
        at += nameLength;
        e.offset = u32(bytes + at);
        e.size = u32(bytes + at + 4);
        at += 8;
        if (!validName(e.name)) {
            error = "entry " + std::to_string(i) + " has an invalid name";
            return std::nullopt;
        }
        if (!names.insert(e.name).second) {
            error = "sound " + e.name + " appears twice";
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    // Only known once the whole table is read, which is why the offsets are checked in a second
    // pass.
    const std::size_t tableEnd = at;
    for (const Entry& e : entries) {
        // The order matters: once offset is known not to exceed size, size - offset cannot wrap.
        // In a 1000-byte file, offset 900 with size 101 fails because only 100 bytes remain.
        if (e.offset < tableEnd || e.offset > size || e.size > size - e.offset) {
            error = "sound " + e.name + " lies outside the file";
            return std::nullopt;
        }
        // The length test keeps memcmp inside this sound's own bytes.
        if (e.size < 4 || std::memcmp(bytes + e.offset, "OggS", 4) != 0) {
            error = "sound " + e.name + " is not an Ogg file";
            return std::nullopt;
        }
    }
    return entries;
}

}  // namespace runtime
