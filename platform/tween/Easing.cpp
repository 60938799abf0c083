// The easing curves.
#include "tween/Easing.h"

#include <cmath>

namespace tween {

// Maps progress to eased progress with stateless curves that run from 0 to 1, and finds them by
// exact, case-sensitive name in one table, where easeDefault has no entry because it is the
// fallback.
double linear(double t) { return t; }
double easeIn(double t) { return t * t * t; }
double easeOut(double t) {
    const double inv = t - 1;
    return inv * inv * inv + 1;
}
double easeOutBack(double t) {
    constexpr double s = 1.70158;
    const double inv = t - 1;
    // At t = 0.5, inv is -0.5 and this gives 0.25 * (-1.35079 + 1.70158) + 1, about 1.088, already
    // past the end.
    return inv * inv * ((s + 1) * inv + s) + 1;
}
double easeOutSine(double t) { return std::sin(t * (3.14159265358979323846 / 2)); }
double easeDefault(double t) { return 1 - (1 - t) * (1 - t); }

namespace {
struct Named {
    const char* name;
    EaseFn fn;
};
constexpr Named kCurves[] = {
    {"linear", linear}, {"easeIn", easeIn}, {"easeOut", easeOut}, {"easeOutBack", easeOutBack}, {"easeOutSine", easeOutSine},
};
}  // namespace

EaseFn easing(const std::string& name) {
    for (auto& c : kCurves)
        if (name == c.name) return c.fn;
    return easeDefault;
}

bool isEasingName(const std::string& name) {
    for (auto& c : kCurves)
        if (name == c.name) return true;
    return false;
}

}  // namespace tween
