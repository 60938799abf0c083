// The program's only randomness: named streams from one seed, so that a --seed run repeats
// exactly and the board does not change when the cosmetic effects draw more or less.
#pragma once

#include <array>
#include <cstdint>

namespace runtime {

enum class RandomStream { Board, ComputerSide1, ComputerSide2, Spells, Cosmetic };

class RandomStreams {
public:
    explicit RandomStreams(std::uint64_t seed = 0) { reseed(seed); }
    // Every stream starts again from this seed.
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return _seed; }

    // Uniform in [0, 1).
    double random(RandomStream stream);
    // Uniform whole number in [0, n); 0 when n is 0.
    std::uint32_t below(RandomStream stream, std::uint32_t n);
    std::uint64_t next(RandomStream stream);

private:
    static constexpr std::size_t kStreams = 5;
    std::uint64_t _seed = 0;
    std::array<std::array<std::uint64_t, 4>, kStreams> _state{};
};

}  // namespace runtime
