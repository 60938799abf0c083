// Shortest round-trip text of a double.
#include "runtime/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace runtime {

// Tries the plain forms first (names for NaN and the infinities, then whole numbers below 1e21
// without an exponent) and otherwise searches for the fewest digits that read back equal.
std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also -0
    char buf[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    // 0.1 already matches with one digit; 17 significant digits are enough for any double, so the
    // last round always fits.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace runtime
