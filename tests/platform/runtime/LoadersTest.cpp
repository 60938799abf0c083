// Loaders: exactly one callback, never inside the call, with the result or null; the picture
// header is checked before decoding.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/Harness.h"
#include "runtime/DebugLog.h"

namespace {

using namespace runtime;

std::string pngBytes(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
    return encodePng(px, w, h);
}

struct LoaderHarness : testing_support::Harness {
    std::shared_ptr<MemoryFileSource> files = std::make_shared<MemoryFileSource>();
    LoaderHarness() { app->loaders().setFileSource(files); }
};

TEST(Loaders, AMissingFileGivesExactlyOneNullCallbackAfterTheCallAndALogLine) {
    LoaderHarness h;
    DebugLog::Capture log;
    int bytesCalls = 0, pictureCalls = 0, xmlCalls = 0;
    bool sawValue = false;
    h.app->loaders().loadBytes("dep/missing.bin", [&](auto b) { ++bytesCalls; sawValue |= b != nullptr; });
    h.app->loaders().loadPicture("dep/png/x2/missing.png", [&](auto p) { ++pictureCalls; sawValue |= p != nullptr; });
    h.app->loaders().loadXml("dep/xml/missing.xml", [&](auto x) { ++xmlCalls; sawValue |= x != nullptr; });
    EXPECT_EQ(bytesCalls + pictureCalls + xmlCalls, 0);  // never inside the call
    h.frames(3);
    EXPECT_EQ(bytesCalls, 1);
    EXPECT_EQ(pictureCalls, 1);
    EXPECT_EQ(xmlCalls, 1);
    EXPECT_FALSE(sawValue);
    EXPECT_TRUE(log.contains("cannot read dep/missing.bin"));
    EXPECT_TRUE(log.contains("cannot read dep/xml/missing.xml"));
}

TEST(Loaders, LoadsBytesPicturesAndXml) {
    LoaderHarness h;
    h.files->add("a.bin", std::string("\0\1\2", 3));
    h.files->add("p.png", pngBytes(3, 2));
    h.files->add("x.xml", "<TextureAtlas><SubTexture name=\"a\"/></TextureAtlas>");
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<Picture> pic;
    std::shared_ptr<pugi::xml_document> xml;
    h.app->loaders().loadBytes("a.bin", [&](auto b) { bytes = b; });
    h.app->loaders().loadPicture("p.png", [&](auto p) { pic = p; });
    h.app->loaders().loadXml("x.xml", [&](auto x) { xml = x; });
    h.frames(1);
    ASSERT_TRUE(bytes && xml);
    // Pictures decode on a worker thread once read: their answer comes at the next step.
    EXPECT_FALSE(pic);
    h.frames(1);
    ASSERT_TRUE(pic);
    EXPECT_EQ(bytes->size(), 3u);
    EXPECT_EQ(pic->width, 3);
    EXPECT_EQ(pic->height, 2);
    EXPECT_EQ(pic->rgba[7], 49);
    EXPECT_STREQ(xml->document_element().child("SubTexture").attribute("name").value(), "a");
}

TEST(Loaders, WhatDoesNotDecodeGivesNull) {
    LoaderHarness h;
    std::string png = pngBytes(4, 4);
    struct Case {
        const char* path;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"text.png", "hello, not a picture", "not a PNG"},
        {"cut.png", png.substr(0, 40), "p"},
        {"jpeg.jpg", std::string("\xFF\xD8\xFF\xE0garbage", 11), "p"},
    };
    for (auto& c : cases) h.files->add(c.path, c.bytes);
    h.files->add("broken.xml", "<a><b></a>");
    DebugLog::Capture log;
    int nulls = 0;
    for (auto& c : cases) h.app->loaders().loadPicture(c.path, [&](auto p) { nulls += p == nullptr; });
    h.app->loaders().loadXml("broken.xml", [&](auto x) { nulls += x == nullptr; });
    h.frames(2);  // read, then decoded away from the game thread
    EXPECT_EQ(nulls, 4);
    EXPECT_TRUE(log.contains("text.png: not a PNG file"));
    EXPECT_TRUE(log.contains("broken.xml is not XML"));
}

TEST(Loaders, AJpegPictureIsRefusedUnread) {
    // A good JPEG: the decoder is never reached, so a damaged one cannot write out of bounds.
    std::string jpeg;
    const std::uint8_t px[2 * 2 * 3] = {200, 30, 30, 200, 30, 30, 200, 30, 30, 200, 30, 30};
    stbi_write_jpg_to_func([](void* out, void* data, int n) { static_cast<std::string*>(out)->append(static_cast<char*>(data), n); },
                           &jpeg, 2, 2, 3, px, 90);
    ASSERT_GT(jpeg.size(), 100u);
    std::string error;
    EXPECT_EQ(Picture::decode(jpeg, error), nullptr);
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
    // Damaged ones, whatever their damage, get the same answer.
    for (std::size_t cut : {3u, 20u, 150u}) {
        error.clear();
        EXPECT_EQ(Picture::decode(jpeg.substr(0, cut), error), nullptr);
        EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
    }
}

TEST(Loaders, AnEmptyDataChunkIsLeftOutBeforeDecoding) {
    // Found by fuzzing: the decoder copied an empty first IDAT chunk from a null buffer.
    const std::string png = pngBytes(3, 2);
    const std::size_t idat = png.find("IDAT") - 4;
    const std::string withEmpty = png.substr(0, idat) + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12) + png.substr(idat);
    std::string error;
    auto plain = Picture::decode(png, error);
    auto picture = Picture::decode(withEmpty, error);
    ASSERT_TRUE(plain && picture) << error;
    EXPECT_EQ(picture->rgba, plain->rgba);
}

TEST(Loaders, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeDecoding) {
    // Found by fuzzing: the decoder reserved the claimed length (gigabytes for a few bytes)
    // before it found the data missing.
    std::string png = pngBytes(3, 2);
    const std::size_t idat = png.find("IDAT") - 4;
    png[idat] = '\x7f', png[idat + 1] = '\xff', png[idat + 2] = '\xff', png[idat + 3] = '\xf0';
    std::string error;
    EXPECT_EQ(Picture::decode(png, error), nullptr);
    EXPECT_NE(error.find("claims more bytes than the file holds"), std::string::npos) << error;
    // A file cut inside its data is refused the same way.
    EXPECT_EQ(Picture::decode(pngBytes(3, 2).substr(0, idat + 20), error), nullptr);
    EXPECT_NE(error.find("damaged PNG"), std::string::npos) << error;
}

TEST(Loaders, AHugePictureHeaderIsRefusedBeforeDecoding) {
    // A valid PNG signature and IHDR claiming 100000 x 100000 pixels.
    std::string png = pngBytes(1, 1);
    png[16] = 0, png[17] = 1, png[18] = char(0x86), png[19] = char(0xA0);  // width 100000
    png[20] = 0, png[21] = 1, png[22] = char(0x86), png[23] = char(0xA0);  // height 100000
    std::string error;
    EXPECT_EQ(Picture::decode(png, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A renderer that never looks at pixels takes a picture's size alone: the file must still be
// whole, as a decode would find it.
TEST(Loaders, APictureIsMeasuredWholeWithoutDecoding) {
    const std::string png = pngBytes(64, 32);
    std::string flipped = png;
    flipped[png.size() - 20] ^= 0x40;  // inside the last data chunk
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
        const char* reason;
    };
    const Case cases[] = {
        {"whole", png, true, ""},
        {"end chunk cut off", png.substr(0, png.size() - 12), false, "cut short"},
        {"cut inside the data", png.substr(0, png.size() - 30), false, "cut short"},
        {"a byte changed", flipped, false, "checksum"},
        {"not a picture", "hello, not a picture", false, "not a PNG"},
        {"a JPEG, which a decode refuses too", std::string("\xFF\xD8\xFF\xE0garbage\xFF\xD9", 13), false, "JPEG"},
    };
    for (auto& c : cases) {
        int w = 0, h = 0;
        std::string error;
        EXPECT_EQ(Picture::check(c.bytes, w, h, error), c.whole) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        if (c.whole) {
            EXPECT_EQ(w, 64);
            EXPECT_EQ(h, 32);
        }
    }
}

TEST(Loaders, FilesBelowAFolder) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vd-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "dep");
    {
        std::ofstream(dir / "dep" / "f.txt") << "content";
    }
    testing_support::Harness h;
    h.app->loaders().setFileSource(std::make_shared<DirectoryFileSource>(dir.string()));
    std::string got, folder;
    h.app->loaders().loadBytes("dep/f.txt", [&](auto b) { got = b ? *b : "null"; });
    h.app->loaders().loadBytes("dep", [&](auto b) { folder = b ? *b : "null"; });
    h.frames(1);
    EXPECT_EQ(got, "content");
    EXPECT_EQ(folder, "null");
    fs::remove_all(dir);
}

}  // namespace
