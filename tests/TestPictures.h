// Pictures for tests: a PNG of one colour, as a file on disk would hold it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Backend.h"

namespace testing_support {

// `argb` is 0xAARRGGBB.
inline std::string solidPng(int w, int h, std::uint32_t argb) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = (argb >> 16) & 0xff;
        px[i + 1] = (argb >> 8) & 0xff;
        px[i + 2] = argb & 0xff;
        px[i + 3] = (argb >> 24) & 0xff;
    }
    return runtime::encodePng(px, w, h);
}

}  // namespace testing_support
