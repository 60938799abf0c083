// Helpers of the audio tests: synthetic tones, fixture files and measuring rendered samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundData.h"

namespace audiotest {

// Makes sine tones as sound data, reads fixture files, and renders a stretch of the mix whose
// loudness can then be measured per side. Lengths in milliseconds are cut to whole sample frames,
// so 250 ms at 22050 Hz becomes 5512.
inline runtime::SoundData tone(double ms, int rate = 22050, int channels = 1, double hz = 440, double level = 0.5) {
    runtime::SoundData d;
    d.channels = channels;
    d.rate = rate;
    const auto frames = static_cast<std::size_t>(ms * rate / 1000.0);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(32767.0 * level * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) d.samples.push_back(v);
    }
    return d;
}

// A file that cannot be opened yields an empty vector, not an error; relative paths depend on the
// working directory.
inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Levels {
    double left = 0, right = 0;  // root mean square of each side
};

inline Levels levels(const std::vector<float>& stereo) {
    Levels l;
    const std::size_t frames = stereo.size() / 2;
    // No frames means zero levels and avoids a division by zero.
    if (!frames) return l;
    for (std::size_t i = 0; i < frames; ++i) {
        l.left += stereo[2 * i] * stereo[2 * i];
        l.right += stereo[2 * i + 1] * stereo[2 * i + 1];
    }
    l.left = std::sqrt(l.left / static_cast<double>(frames));
    l.right = std::sqrt(l.right / static_cast<double>(frames));
    return l;
}

// Renders `ms` of the loopback mix.
inline std::vector<float> render(runtime::AudioSystem& audio, double ms) {
    // Rounding down before doubling keeps left and right paired: 16.67 ms at 22050 Hz gives 367
    // pairs, 734 floats.
    std::vector<float> out(static_cast<std::size_t>(ms * audio.rate() / 1000.0) * 2);
    audio.render(out.data(), static_cast<int>(out.size() / 2));
    return out;
}

}  // namespace audiotest
