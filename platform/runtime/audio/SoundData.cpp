// Ogg Vorbis decoding through stb_vorbis (its implementation lives in StbImpl.cpp).
#include "runtime/audio/SoundData.h"

#include <climits>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace runtime {

namespace {

using Vorbis = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

// An opened decoder of a file whose layout the game plays; none, with the reason, otherwise.
Vorbis openChecked(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    // Returned on each failure path; a null unique_ptr never calls its deleter, so
    // stb_vorbis_close is not run on it.
    Vorbis none(nullptr, stb_vorbis_close);
    // The null and length tests come first, so the four signature bytes are only read when they
    // exist.
    if (!bytes || size < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S') {
        error = "not an Ogg file";
        return none;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        error = "Ogg file too large";
        return none;
    }
    int openError = 0;
    // The decoder reads straight from `bytes` without copying them, so the caller's memory must
    // stay valid for as long as the returned decoder is used.
    Vorbis vorbis(stb_vorbis_open_memory(bytes, static_cast<int>(size), &openError, nullptr), stb_vorbis_close);
    if (!vorbis) {
        error = "damaged Ogg Vorbis data";
        return none;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // Later code relies on these ranges: with at most 192000 Hz, kMaxSeconds * rate is
    // 115,200,000, which fits an unsigned int, and the channel count is never zero.
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 8000 || info.sample_rate > 192000) {
        error = "unsupported Ogg Vorbis layout: " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.sample_rate) + " Hz";
        return none;
    }
    return vorbis;
}

}  // namespace

std::optional<SoundData> SoundData::openOgg(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    Vorbis vorbis = openChecked(bytes, size, error);
    if (!vorbis) return std::nullopt;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // The length comes from the last page's position; 0 when the file does not say.
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    // An unknown length also goes to decodeOgg, which counts the samples itself. At 44100 Hz the
    // limit is 441,000 frames: exactly that many is decoded whole, one more is streamed.
    if (frames == 0 || frames <= static_cast<unsigned>(kStreamSeconds) * info.sample_rate)
        return decodeOgg(bytes, size, error);
    if (frames > static_cast<unsigned>(kMaxSeconds) * info.sample_rate) {
        error = "sound longer than " + std::to_string(kMaxSeconds) + " seconds";
        return std::nullopt;
    }
    SoundData data;
    data.channels = info.channels;
    data.rate = static_cast<int>(info.sample_rate);
    // With `samples` empty, frames() and lengthMs() answer from this count, so a streamed sound
    // still knows its length.
    data.releasedFrames = frames;
    data.streamed = true;
    return data;
}

std::optional<SoundData> SoundData::decodeOgg(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    // Opens a decoder of its own, even when openOgg has just had one open, so decoding starts at
    // the first sample.
    Vorbis vorbis = openChecked(bytes, size, error);
    if (!vorbis) return std::nullopt;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    SoundData data;
    data.channels = info.channels;
    data.rate = static_cast<int>(info.sample_rate);
    // A few bytes of Vorbis can stand for hours of silence: the decoded length is capped.
    const std::size_t maxSamples = static_cast<std::size_t>(kMaxSeconds) * info.sample_rate * static_cast<std::size_t>(info.channels);
    // Room for 4096 frames: 4096 shorts for mono, 8192 for stereo.
    std::vector<short> chunk(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        // The call takes the buffer size in shorts but answers frames per channel, hence the
        // multiplication below: 4096 stereo frames are 8192 samples. Zero ends the loop.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
        // Tested before the insert, so the vector never grows past the cap, which is 52,920,000
        // samples for stereo at 44100 Hz.
        if (data.samples.size() + n > maxSamples) {
            error = "sound longer than " + std::to_string(kMaxSeconds) + " seconds";
            return std::nullopt;
        }
        data.samples.insert(data.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
    }
    if (data.samples.empty()) {
        error = "Ogg Vorbis file without samples";
        return std::nullopt;
    }
    return data;
}

}  // namespace runtime
