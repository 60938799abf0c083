// PNG output for screenshots and picture tests.
#include <stb/stb_image_write.h>

#include "runtime/Backend.h"

namespace runtime {

// Turns tightly packed four-channel rows into a PNG, in a file or in a string. Bad sizes or too
// short a buffer end in false or an empty string before stb gets the pointer.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The cast widens the product to size_t; 2 x 2 pixels need 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

std::string encodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

}  // namespace runtime
