// Random multiples, distinct-number and distinct-cell draws over the runtime's seeded
// streams (uniform in [0, 1)); each caller names the stream its draws belong to.
#pragma once

#include <functional>
#include <vector>

#include "gyrfal/Geometry.h"
#include "runtime/RandomStreams.h"

class NumberUtilities {
public:
    using Stream = runtime::RandomStream;
    using Source = std::function<double(Stream)>;

    // A random multiple of `interval` between the bounds, both included (swapped if reversed).
    static double random(double minimum, double maximum = 0, double interval = 1, Stream stream = Stream::Spells);
    // A uniform real in [minimum, maximum), the bounds swapped when reversed.
    static double random2(double minimum, double maximum, Stream stream = Stream::Spells);
    // `number` rounded down to a multiple of `interval`.
    static double floor(double number, double interval = 1);
    // `count` distinct integers from min (fraction dropped) while below max, in draw order.
    // Asked for more than there are, it answers all of them in random order.
    static std::vector<int> getUniqueNumbersArray(double min, double max, double count, Stream stream = Stream::Spells);
    // `count` distinct points, x from min1 to max1 and y from min2 to max2, bounds included.
    // Asked for more than there are, it answers all of them in random order.
    static std::vector<gyrfal::Point> getUniqueNumbersArray2D(int min1, int max1, int min2, int max2, double count,
                                                              Stream stream = Stream::Spells);
    // w × (2 (v·w) ÷ (w·w)) − v: v reflected about the direction w.
    static gyrfal::Point getVectorMirror(const gyrfal::Point& v, const gyrfal::Point& w);

    // Uniform in [0, 1) from the stream: the running application's, or a fixed-seed set of
    // streams while there is none (tools, tests).
    static double uniform(Stream stream = Stream::Spells);
    // Replaces the streams (tests script them); empty restores them. Answers the previous one.
    static Source setSource(Source source);
};
