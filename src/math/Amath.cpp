// Vector helpers whose operation order makes axis vectors give exact right angles.
#include "math/Amath.h"

#include <cmath>

#include "util/NumberUtilities.h"

double Amath::distance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double Amath::getAngle(double x1, double y1, double x2, double y2, bool norm) {
    double a = std::atan2(y2 - y1, x2 - x1);
    if (norm) {
        // atan2 stays within -π to π, so one added turn is enough: the vector (0, -1) gives -π/2,
        // which becomes 3π/2.
        if (a < 0) a += PI * 2;
        else if (a >= PI * 2) a -= PI * 2;
    }
    return a;
}

double Amath::getAngleDeg(double x1, double y1, double x2, double y2) {
    double d = toDegrees(getAngle(x1, y1, x2, y2));
    // A tiny negative angle plus a full turn can round up to 2π; that 360 becomes 0 here.
    if (d >= 360) d -= 360;
    return d;
}

double Amath::random(double lower, double upper, runtime::RandomStream stream) {
    // Halves round away from zero: bounds 0 and 3 with a draw of 0.5 give 1.5, so 2.
    return std::round(lower + NumberUtilities::uniform(stream) * (upper - lower));
}

// The tolerance is inclusive; a NaN argument makes this false.
bool Amath::equal(double a, double b, double diff) { return std::fabs(a - b) <= diff; }
