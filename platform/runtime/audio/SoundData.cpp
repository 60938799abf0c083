// Ogg Vorbis decoding through stb_vorbis (its implementation lives in StbImpl.cpp).
#include "runtime/audio/SoundData.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace runtime {

std::optional<SoundData> SoundData::decodeOgg(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    if (!bytes || size < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S') {
        error = "not an Ogg file";
        return std::nullopt;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        error = "Ogg file too large";
        return std::nullopt;
    }
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &rate, &out);
    if (frames <= 0 || !out) {
        std::free(out);
        error = frames < 0 ? "damaged Ogg Vorbis data" : "Ogg Vorbis file without samples";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        std::free(out);
        error = "unsupported Ogg Vorbis layout: " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz";
        return std::nullopt;
    }
    SoundData data;
    data.channels = channels;
    data.rate = rate;
    data.samples.assign(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(out);
    return data;
}

}  // namespace runtime
