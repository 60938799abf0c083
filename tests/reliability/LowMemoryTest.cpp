// Allocations that fail. low_memory.test.sh runs these under an allocator that answers null to
// anything over 64 MB; in the plain suite they are skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/Picture.h"

namespace {

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A chunk with a zero CRC: the decoder does not check it.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
}

TEST(LowMemory, APictureTooLargeForMemoryIsAnErrorNotACrash) {
    if (!std::getenv("VARDEMONT_LOW_MEMORY")) GTEST_SKIP() << "run by tests/reliability/low_memory.test.sh";
    // 16000 x 16000 pixels in a few bytes: the inflater asks for a gigabyte and gets none, and
    // stb_image then gives no reason at all.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) +
                            chunk("IHDR", be32(16000) + be32(16000) + std::string("\x08\x06\x00\x00\x00", 5)) +
                            chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
    std::string error;
    EXPECT_EQ(runtime::Picture::decode(png, error), nullptr);
    EXPECT_NE(error.find("out of memory"), std::string::npos) << error;
}

}  // namespace
