// A decoded picture: straight top-down RGBA.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The largest side a GPU could hold.
    static constexpr int kMaxSide = 16384;

    // PNG bytes (JPEG and anything else is refused unread). The header is checked before
    // anything is decoded, and pictures with a side over `maxSide` are refused. Null (with the
    // reason in `error`) on failure.
    static std::shared_ptr<Picture> decode(std::string_view bytes, std::string& error, int maxSide = kMaxSide);
    // The size a PNG says in its header, nothing decoded; false when it cannot be read.
    static bool size(std::string_view bytes, int& width, int& height);
    // The size of a picture whose file is whole, nothing decoded: a PNG's chunks must all be
    // there with their checksums right, up to its end chunk; a JPEG must run from its start
    // marker to its end marker. False with the reason in `error` otherwise.
    static bool check(std::string_view bytes, int& width, int& height, std::string& error, int maxSide = kMaxSide);
};

}  // namespace runtime
