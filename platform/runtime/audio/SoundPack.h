// Reads the table of a sound pack: the file of named Ogg Vorbis sounds the game ships.
// Layout (all integers little-endian): "VDSND1\0\0"; uint32 entry count; per entry uint16
// name length, the class name (UTF-8), uint32 offset of the Ogg data from the file's start,
// uint32 its size; then the Ogg files, each beginning with "OggS".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

class SoundPack {
public:
    struct Entry {
        std::string name;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    static constexpr char kMagic[8] = {'V', 'D', 'S', 'N', 'D', '1', '\0', '\0'};

    // The entries of a whole pack file, checked as outside input: every count, length and
    // offset must lie inside the file, names must be non-empty UTF-8 without control
    // characters and appear once, and each sound must begin with "OggS". None, with the
    // reason in `error`, when anything is wrong.
    static std::optional<std::vector<Entry>> read(const std::uint8_t* bytes, std::size_t size, std::string& error);
};

}  // namespace runtime
