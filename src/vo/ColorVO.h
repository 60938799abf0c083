// One named colour of the colors file (24-bit RGB); its hex digits also name flight sounds.
#pragma once

#include <cstdint>
#include <string>

class ColorVO {
public:
    std::string id;
    std::uint32_t color = 0;
};
