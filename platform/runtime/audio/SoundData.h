// Decoded sound samples: what an Ogg Vorbis file becomes before it reaches the audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

struct SoundData {
    int channels = 1;  // 1 (mono, can be panned) or 2 (stereo)
    int rate = 44100;  // samples per second per channel
    std::vector<std::int16_t> samples;  // interleaved
    // The Ogg file the samples came from, when kept: the audio system then frees the samples
    // once the device holds them, and decodes again only for a play from a start position.
    std::shared_ptr<const std::vector<std::uint8_t>> ogg;
    std::size_t releasedFrames = 0;  // frames() after the samples were freed

    std::size_t frames() const {
        if (samples.empty()) return releasedFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double lengthMs() const { return rate > 0 ? 1000.0 * static_cast<double>(frames()) / rate : 0.0; }

    // Longest sound decoded: longer music would be streamed, which nothing needs.
    static constexpr int kMaxSeconds = 600;

    // Decodes an Ogg Vorbis file held in memory. Safe on any thread. None, with the reason in
    // `error`, for data that is not Ogg Vorbis, has no samples, has more than two channels,
    // or lasts longer than kMaxSeconds.
    static std::optional<SoundData> decodeOgg(const std::uint8_t* bytes, std::size_t size, std::string& error);
};

}  // namespace runtime
