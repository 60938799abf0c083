// PNG output for screenshots and picture tests.
#include <stb/stb_image_write.h>

#include "runtime/Backend.h"

namespace runtime {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace runtime
