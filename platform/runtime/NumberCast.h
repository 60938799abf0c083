// Narrowing of numbers that came from outside (files, stores, pages): a value beyond the
// target type's range becomes the nearest end instead of undefined behaviour, and NaN becomes
// the fallback.
#pragma once

#include <cmath>
#include <limits>

namespace runtime {

template <class T>
T clampTo(double v, T nan = T{}) {
    if (std::isnan(v)) return nan;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= lo) return std::numeric_limits<T>::lowest();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

}  // namespace runtime
