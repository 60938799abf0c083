// Random multiples, distinct-number and distinct-cell draws over a uniform [0, 1) source.
#pragma once

#include <functional>
#include <vector>

#include "math/Point.h"

class NumberUtilities {
public:
    using Source = std::function<double()>;

    // A random multiple of `interval` between the bounds, both included (swapped if reversed).
    static double random(double minimum, double maximum = 0, double interval = 1);
    // A uniform real in [minimum, maximum), the bounds swapped when reversed.
    static double random2(double minimum, double maximum);
    // `number` rounded down to a multiple of `interval`.
    static double floor(double number, double interval = 1);
    // `count` distinct integers from min (fraction dropped) while below max, in draw order.
    // Asked for more than there are, it answers all of them in random order.
    static std::vector<int> getUniqueNumbersArray(double min, double max, double count);
    // `count` distinct points, x from min1 to max1 and y from min2 to max2, bounds included.
    // Asked for more than there are, it answers all of them in random order.
    static std::vector<Point> getUniqueNumbersArray2D(int min1, int max1, int min2, int max2, double count);
    // w × (2 (v·w) ÷ (w·w)) − v: v reflected about the direction w.
    static Point getVectorMirror(const Point& v, const Point& w);

    // The uniform source in [0, 1) that the draws use.
    static double uniform();
    // Replaces the source (a seeded stream of the runtime; tests script it). Empty restores
    // the default. Answers the previous source.
    static Source setSource(Source source);
};
