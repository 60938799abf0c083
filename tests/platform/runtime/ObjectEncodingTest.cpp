// AMF3 bytes of small values, Base64 both ways, and zlib output that inflates back.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <limits>

#include "runtime/Amf3Writer.h"
#include "runtime/Base64.h"
#include "runtime/Zlib.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using runtime::Value;

// Checks three encoders against fixed bytes or an independent decoder. The AMF3 test runs a table
// of values through one encode call each and compares the whole byte vectors. The Base64 test goes
// both ways and then tries input that must be refused. The zlib test inflates its output with the
// decoder in stb_image, so the compressor is not judged by its own inverse. The tests share no
// state.
struct Case {
    const char* what;
    Value value;
    Bytes bytes;
};

TEST(Amf3WriterTest, WritesKnownBytes) {
    runtime::Record obj;
    obj.set("a", 1);
    obj.set("", 2);  // an empty name would end the members: left out
    obj.set("b", "a");
    runtime::Map map;
    map["z"] = nullptr;
    // Integers take seven bits a byte, with the high bit set while more follow: 300 is 2 * 128 +
    // 44, so 0x82 0x2C. A text starts with its length doubled plus one ("ab" gives 0x05); an even
    // number is an index into the texts already written. Empty text takes no index, so the second
    // "ab" is still reference 0.
    const Case cases[] = {
        {"null", Value(), {0x01}},
        {"false", false, {0x02}},
        {"true", true, {0x03}},
        {"small integer", 5, {0x04, 0x05}},
        {"two-byte integer", 300, {0x04, 0x82, 0x2C}},
        {"three-byte integer", 0x4000, {0x04, 0x81, 0x80, 0x00}},
        {"largest integer", Value(std::int64_t{(1 << 28) - 1}), {0x04, 0xBF, 0xFF, 0xFF, 0xFF}},
        {"minus one", -1, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"integer beyond 29 bits", Value(std::int64_t{1} << 28), {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}},
        {"real", 0.5, {0x05, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
        {"whole real stays a double", 2.0, {0x05, 0x40, 0x00, 0, 0, 0, 0, 0, 0}},
        {"empty text", "", {0x06, 0x01}},
        {"text", "ab", {0x06, 0x05, 'a', 'b'}},
        {"repeated text by reference", runtime::List{"ab", "", "ab", "c"},
         {0x09, 0x09, 0x01, 0x06, 0x05, 'a', 'b', 0x06, 0x01, 0x06, 0x00, 0x06, 0x03, 'c'}},
        {"record: member names share the text table",
         obj, {0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x06, 0x00, 0x01}},
        {"map", map, {0x0A, 0x0B, 0x01, 0x03, 'z', 0x01, 0x01}},
    };
    for (const auto& c : cases) EXPECT_EQ(runtime::Amf3Writer::encode(c.value), c.bytes) << c.what;
}

TEST(Base64Test, EncodesAndDecodesWithPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, coded] : cases) {
        // The length comes from the terminating zero, so a case cannot hold a zero byte;
        // "\xff\xfe" is there for bytes above 127.
        Bytes bytes(plain, plain + std::char_traits<char>::length(plain));
        EXPECT_EQ(runtime::base64Encode(bytes), coded) << plain;
        Bytes back;
        ASSERT_TRUE(runtime::base64Decode(coded, back)) << coded;
        EXPECT_EQ(back, bytes) << coded;
    }
    Bytes out;
    // White space inside or after the text is skipped, while any other foreign character fails the
    // whole decode.
    EXPECT_TRUE(runtime::base64Decode("Zm9v\nYmFy ", out));
    EXPECT_EQ(out, (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    EXPECT_FALSE(runtime::base64Decode("Zm9v!", out));
    EXPECT_FALSE(runtime::base64Decode("Zg==Zg", out));  // nothing after the padding
}

TEST(ZlibTest, CompressedBytesInflateBack) {
    // 70000 is more than the 65535 bytes one stored deflate block can hold.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{70000}}) {
        Bytes data(n);
        for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>((i * 7) % 13);
        Bytes packed = runtime::zlibCompress(data);
        // Two header bytes and a four-byte checksum are there even for empty input.
        ASSERT_GE(packed.size(), 6u) << n;
        EXPECT_EQ(((packed[0] << 8) | packed[1]) % 31, 0) << n;  // a zlib header
        int size = -1;
        char* raw = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(packed.data()), static_cast<int>(packed.size()),
                                            &size);
        ASSERT_TRUE(raw) << n;
        EXPECT_EQ(Bytes(raw, raw + size), data) << n;
        std::free(raw);
        // The pattern repeats every 13 bytes, so long data must shrink well; for one byte the
        // header alone outweighs the data.
        if (n > 1000) {
            EXPECT_LT(packed.size(), n / 4);
        }
    }
}

}  // namespace
