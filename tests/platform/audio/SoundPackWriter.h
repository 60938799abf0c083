// Writes sound packs for the tests, laid out as the pack tool lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace audiotest {

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> writePack(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sounds) {
    std::vector<std::uint8_t> out = {'V', 'D', 'S', 'N', 'D', '1', 0, 0};
    putU32(out, static_cast<std::uint32_t>(sounds.size()));
    std::size_t table = out.size();
    for (const auto& [name, data] : sounds) table += 2 + name.size() + 8;
    std::size_t offset = table;
    for (const auto& [name, data] : sounds) {
        out.push_back(static_cast<std::uint8_t>(name.size() & 0xff));
        out.push_back(static_cast<std::uint8_t>(name.size() >> 8));
        out.insert(out.end(), name.begin(), name.end());
        putU32(out, static_cast<std::uint32_t>(offset));
        putU32(out, static_cast<std::uint32_t>(data.size()));
        offset += data.size();
    }
    for (const auto& [name, data] : sounds) out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Byte position of entry `index`'s offset field in a pack written by writePack.
inline std::size_t offsetField(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sounds,
                               std::size_t index) {
    std::size_t at = 12;
    for (std::size_t i = 0; i < index; ++i) at += 2 + sounds[i].first.size() + 8;
    return at + 2 + sounds[index].first.size();
}

}  // namespace audiotest
