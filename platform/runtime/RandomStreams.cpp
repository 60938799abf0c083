// xoshiro256** streams seeded through splitmix64.
#include "runtime/RandomStreams.h"

namespace runtime {

namespace {
// Keeps a separate xoshiro256** state for each stream, all filled by reseed from one seed. next
// advances just the state it is given, and random and below scale its output, so draws on one
// stream leave the others' sequences alone.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStreams::reseed(std::uint64_t seed) {
    _seed = seed;
    for (std::size_t s = 0; s < kStreams; ++s) {
        // Using s + 1 rather than s keeps the first stream from starting at the bare seed.
        std::uint64_t x = seed ^ (0xA0761D6478BD642Full * (s + 1));
        for (auto& w : _state[s]) w = splitmix(x);
    }
}

std::uint64_t RandomStreams::next(RandomStream stream) {
    auto& s = _state[static_cast<std::size_t>(stream)];
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

double RandomStreams::random(RandomStream stream) {
    // The top 53 bits: every value is exact and below 1.
    return static_cast<double>(next(stream) >> 11) * 0x1.0p-53;
}

std::uint32_t RandomStreams::below(RandomStream stream, std::uint32_t n) {
    // Returns without drawing, so the stream does not advance.
    if (n == 0) return 0;
    // Scales the top 32 bits: 0x80000000 with n = 6 gives 3.
    return static_cast<std::uint32_t>((next(stream) >> 32) * n >> 32);
}

}  // namespace runtime
