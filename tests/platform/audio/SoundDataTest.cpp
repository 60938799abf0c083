// Ogg Vorbis decoding of good and damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioTestKit.h"
#include "runtime/audio/SoundData.h"

using runtime::SoundData;

namespace {

// Decodes two good fixtures and compares their format, length and loudness with known values, then
// feeds the decoder damaged input and expects an empty result with an error text.
TEST(SoundData, DecodesMonoAndStereoOgg) {
    struct Case {
        std::string file;
        int channels;
        double ms;
    };
    for (const auto& c : std::vector<Case>{{"tone_mono.ogg", 1, 250}, {"tone_stereo.ogg", 2, 100}}) {
        SCOPED_TRACE(c.file);
        auto bytes = audiotest::readFile("tests/platform/fixtures/" + c.file);
        std::string error;
        auto d = SoundData::decodeOgg(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->channels, c.channels);
        EXPECT_EQ(d->rate, 22050);
        EXPECT_NEAR(d->lengthMs(), c.ms, 2);
        // Samples of all channels share one vector, so a stereo sound holds two values per frame.
        EXPECT_EQ(d->samples.size(), d->frames() * static_cast<std::size_t>(c.channels));
        // The widening to int matters: the magnitude of -32768 does not fit into 16 bits.
        int peak = 0;
        for (auto s : d->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "the tone is there";
    }
}

TEST(SoundData, RefusesWhatIsNotOggVorbis) {
    // The last case cuts this file after 60 bytes, so its beginning is genuine and only the rest
    // is absent.
    const auto good = audiotest::readFile("tests/platform/fixtures/tone_mono.ogg");
    using Damage = std::function<std::vector<std::uint8_t>()>;
    const std::vector<std::pair<std::string, Damage>> cases = {
        {"nothing", [] { return std::vector<std::uint8_t>{}; }},
        {"a wave file", [] { return std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }},
        {"Ogg signature and noise", [] {
             // The signature is right but what follows is not a valid page, so checking the first
             // four bytes alone would not be enough.
             std::vector<std::uint8_t> b(500, 0x5a);
             b[0] = 'O', b[1] = 'g', b[2] = 'g', b[3] = 'S';
             return b;
         }},
        {"cut inside the headers", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 60); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        auto bytes = make();
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(SoundData::decodeOgg(bytes.data(), bytes.size(), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
