// Draws over one uniform source; the distinct draws pick one of the remaining candidates
// at a time, so every order is equally likely.
#include "util/NumberUtilities.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {
// Used until the runtime's seeded stream is installed: a fixed-seed generator, so runs
// without one are still reproducible.
double defaultUniform() {
    static std::uint64_t state = 0x9E3779B97F4A7C15ull;
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}
NumberUtilities::Source& source() {
    static NumberUtilities::Source s;
    return s;
}

template <class T>
std::vector<T> drawDistinct(std::vector<T> candidates, double count) {
    std::vector<T> result;
    if (!(count > 0)) return result;
    std::size_t wanted = count >= static_cast<double>(candidates.size()) ? candidates.size()
                                                                          : static_cast<std::size_t>(count);
    while (result.size() < wanted) {
        auto n = static_cast<double>(candidates.size());
        auto k = static_cast<std::size_t>(NumberUtilities::random(0, n - 1));
        if (k >= candidates.size()) k = candidates.size() - 1;  // a source answering 1.0 stays in range
        result.push_back(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return result;
}
}  // namespace

double NumberUtilities::uniform() {
    auto& s = source();
    return s ? s() : defaultUniform();
}

NumberUtilities::Source NumberUtilities::setSource(Source s) {
    Source old = std::move(source());
    source() = std::move(s);
    return old;
}

double NumberUtilities::floor(double number, double interval) { return std::floor(number / interval) * interval; }

double NumberUtilities::random(double minimum, double maximum, double interval) {
    if (minimum > maximum) std::swap(minimum, maximum);
    double range = maximum - minimum + interval;
    double v = uniform() * range + minimum;
    return floor(v, interval);
}

double NumberUtilities::random2(double minimum, double maximum) {
    if (minimum > maximum) std::swap(minimum, maximum);
    return minimum + uniform() * (maximum - minimum);
}

std::vector<int> NumberUtilities::getUniqueNumbersArray(double min, double max, double count) {
    std::vector<int> candidates;
    if (std::isfinite(min) && std::isfinite(max))
        for (double v = std::trunc(min); v < max; ++v) candidates.push_back(static_cast<int>(v));
    return drawDistinct(std::move(candidates), count);
}

std::vector<Point> NumberUtilities::getUniqueNumbersArray2D(int min1, int max1, int min2, int max2, double count) {
    std::vector<Point> candidates;
    for (int x = min1; x <= max1; ++x)
        for (int y = min2; y <= max2; ++y) candidates.emplace_back(x, y);
    return drawDistinct(std::move(candidates), count);
}

Point NumberUtilities::getVectorMirror(const Point& v, const Point& w) {
    double k = 2 * (v.x * w.x + v.y * w.y) / (w.x * w.x + w.y * w.y);
    return Point(w.x * k - v.x, w.y * k - v.y);
}
