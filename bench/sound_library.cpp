// Sound costs that matter to start-up and the frame: decoding a sound pack, and the per-frame
// poll of a full set of playing channels.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundChannel.h"
#include "runtime/audio/SoundData.h"
#include "runtime/audio/SoundPack.h"

namespace {

std::vector<std::uint8_t> fixture() {
    std::ifstream in(std::string(VARDEMONT_SOURCE_DIR) + "/tests/platform/fixtures/tone_mono.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A quarter second of Ogg Vorbis at 22 kHz: the size of a typical effect.
void decodeEffect(benchmark::State& state) {
    const auto ogg = fixture();
    std::string error;
    for (auto _ : state) {
        auto data = runtime::SoundData::decodeOgg(ogg.data(), ogg.size(), error);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ogg.size()));
}
BENCHMARK(decodeEffect);

// Reading the table of a pack with as many entries as the game's library.
void readPackTable(benchmark::State& state) {
    const auto ogg = fixture();
    std::vector<std::uint8_t> pack = {'V', 'D', 'S', 'N', 'D', '1', 0, 0, 35, 0, 0, 0};
    std::size_t offset = 12;
    for (int i = 0; i < 35; ++i) offset += 2 + 12 + 8;
    for (int i = 0; i < 35; ++i) {
        std::string name = "SoundEffect" + std::to_string(i % 10);
        name.resize(12, 'x');
        name[11] = static_cast<char>('a' + i % 26);
        name[10] = static_cast<char>('a' + i / 26);
        pack.push_back(12);
        pack.push_back(0);
        pack.insert(pack.end(), name.begin(), name.end());
        for (std::uint32_t v : {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(ogg.size())})
            for (int b = 0; b < 4; ++b) pack.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        offset += ogg.size();
    }
    for (int i = 0; i < 35; ++i) pack.insert(pack.end(), ogg.begin(), ogg.end());
    std::string error;
    for (auto _ : state) {
        auto entries = runtime::SoundPack::read(pack.data(), pack.size(), error);
        if (!entries) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(readPackTable);

// One frame's poll with every channel busy (loopback device, so nothing needs a sound card).
void pollFullChannels(benchmark::State& state) {
    auto audio = runtime::AudioSystem::openLoopback(44100, [](const std::string&) {});
    if (!audio) {
        state.SkipWithError("no loopback device");
        return;
    }
    runtime::SoundData data;
    data.rate = 44100;
    data.samples.assign(44100 * 60, 1000);
    auto sound = audio->createSound(std::move(data), "SoundLong");
    std::vector<std::shared_ptr<runtime::SoundChannel>> channels;
    for (int i = 0; i < audio->channelCount(runtime::ChannelGroup::Effect); ++i) channels.push_back(sound->play(0, 5));
    for (int i = 0; i < audio->channelCount(runtime::ChannelGroup::Music); ++i)
        channels.push_back(sound->play(0, 1000, runtime::ChannelGroup::Music));
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        audio->poll(now);
    }
}
BENCHMARK(pollFullChannels);

}  // namespace

BENCHMARK_MAIN();
