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
    // Long sounds (music) are never decoded whole: `ogg` is decoded a few chunks at a time
    // while it plays, and `samples` stays empty.
    bool streamed = false;

    std::size_t frames() const {
        if (samples.empty()) return releasedFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double lengthMs() const { return rate > 0 ? 1000.0 * static_cast<double>(frames()) / rate : 0.0; }

    // Longest sound accepted, decoded or streamed.
    static constexpr int kMaxSeconds = 600;
    // Sounds longer than this are streamed rather than decoded.
    static constexpr int kStreamSeconds = 10;

    // Decodes an Ogg Vorbis file held in memory. Safe on any thread. None, with the reason in
    // `error`, for data that is not Ogg Vorbis, has no samples, has more than two channels,
    // or lasts longer than kMaxSeconds.
    static std::optional<SoundData> decodeOgg(const std::uint8_t* bytes, std::size_t size, std::string& error);
    // The same checks, and then: a sound of more than kStreamSeconds comes back streamed (its
    // layout and length read from the file, nothing decoded; the caller sets `ogg`), any other
    // decoded as by decodeOgg.
    static std::optional<SoundData> openOgg(const std::uint8_t* bytes, std::size_t size, std::string& error);
};

}  // namespace runtime
