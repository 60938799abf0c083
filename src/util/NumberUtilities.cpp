// Draws over the seeded streams; the distinct draws pick one of the remaining candidates at
// a time, so every order is equally likely.
#include "util/NumberUtilities.h"

#include <cmath>
#include <utility>

#include "runtime/Application.h"
#include "util/GameState.h"

namespace {
NumberUtilities::Source& source() {
    static NumberUtilities::Source s;
    return s;
}
// The draws of a program without a runtime (tools).
runtime::RandomStreams& fallback() {
    static runtime::RandomStreams f(0);
    return f;
}
// A reset drops a scripted source and rebuilds the fallback streams from seed 0, so draws made
// without a runtime start the same sequence again.
const GameState::Member joins{"NumberUtilities", [] {
                                  source() = {};
                                  fallback() = runtime::RandomStreams(0);
                              }};

// Works on its own copy of the candidates and removes each pick, so no draw is repeated or
// retried. With 4, 5, 6 and two uniform draws of 0.5, index 1 of three gives 5, then index 1 of
// the remaining 4, 6 gives 6.
template <class T>
std::vector<T> drawDistinct(std::vector<T> candidates, double count, NumberUtilities::Stream stream) {
    std::vector<T> result;
    // Written as a negation so that a not-a-number count also ends here, before the cast below.
    if (!(count > 0)) return result;
    // The comparison is made in double, so a huge or infinite count is never cast; a fraction is
    // dropped, 2.7 giving 2.
    std::size_t wanted = count >= static_cast<double>(candidates.size()) ? candidates.size()
                                                                          : static_cast<std::size_t>(count);
    while (result.size() < wanted) {
        auto n = static_cast<double>(candidates.size());
        auto k = static_cast<std::size_t>(NumberUtilities::random(0, n - 1, 1, stream));
        if (k >= candidates.size()) k = candidates.size() - 1;  // a source answering 1.0 stays in range
        result.push_back(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return result;
}
}  // namespace

double NumberUtilities::uniform(Stream stream) {
    // The choice is made again on each draw: a set source wins over the running application, and
    // the fallback serves only when there is neither.
    if (auto& s = source()) return s(stream);
    if (auto* app = runtime::Application::current()) return app->random().random(stream);
    return fallback().random(stream);
}

NumberUtilities::Source NumberUtilities::setSource(Source s) {
    Source old = std::move(source());
    source() = std::move(s);
    return old;
}

double NumberUtilities::floor(double number, double interval) { return std::floor(number / interval) * interval; }

double NumberUtilities::random(double minimum, double maximum, double interval, Stream stream) {
    if (minimum > maximum) std::swap(minimum, maximum);
    // Adding one interval gives the top value a full share: for 10 to 20 by 5 the range is 15, and
    // a draw of 0.9 gives 23.5, floored to 20. The result keeps within the bounds when both are
    // multiples of the interval.
    double range = maximum - minimum + interval;
    double v = uniform(stream) * range + minimum;
    return floor(v, interval);
}

double NumberUtilities::random2(double minimum, double maximum, Stream stream) {
    if (minimum > maximum) std::swap(minimum, maximum);
    return minimum + uniform(stream) * (maximum - minimum);
}

std::vector<int> NumberUtilities::getUniqueNumbersArray(double min, double max, double count, Stream stream) {
    std::vector<int> candidates;
    // An infinite bound would make the loop endless or its cast invalid, so it leaves no
    // candidates and the answer is empty.
    if (std::isfinite(min) && std::isfinite(max))
        for (double v = std::trunc(min); v < max; ++v) candidates.push_back(static_cast<int>(v));
    return drawDistinct(std::move(candidates), count, stream);
}

std::vector<gyrfal::Point> NumberUtilities::getUniqueNumbersArray2D(int min1, int max1, int min2, int max2,
                                                                    double count, Stream stream) {
    std::vector<gyrfal::Point> candidates;
    for (int x = min1; x <= max1; ++x)
        for (int y = min2; y <= max2; ++y)
            candidates.push_back({static_cast<float>(x), static_cast<float>(y)});
    return drawDistinct(std::move(candidates), count, stream);
}

gyrfal::Point NumberUtilities::getVectorMirror(const gyrfal::Point& v, const gyrfal::Point& w) {
    // The length of w cancels out, but w must not be zero. For v (3, 1) and w (2, 0), k is 12 / 4
    // = 3 and the result (3, -1).
    float k = 2 * (v.x * w.x + v.y * w.y) / (w.x * w.x + w.y * w.y);
    return {w.x * k - v.x, w.y * k - v.y};
}
