// Easing curves by name: progress 0..1 in, eased progress out (easeOutBack overshoots).
#pragma once

#include <string>

namespace tween {

using EaseFn = double (*)(double);

double linear(double t);
double easeIn(double t);       // cubic
double easeOut(double t);      // cubic
double easeOutBack(double t);  // overshoots by about 10 % before settling
double easeOutSine(double t);
double easeDefault(double t);  // quadratic ease-out, the library's curve when none is named

// The curve of that name ("linear", "easeIn", "easeOut", "easeOutBack", "easeOutSine");
// the default curve for an empty or unknown name.
EaseFn easing(const std::string& name);
// Whether `name` names a curve of its own.
bool isEasingName(const std::string& name);

}  // namespace tween
