// Distance and angle between two points, degree/radian conversion, and two small helpers.
#pragma once

#include "runtime/RandomStreams.h"

class Amath {
public:
    static constexpr double PI = 3.141592653589793;

    static double distance(double x1, double y1, double x2, double y2);
    // Angle of the vector from (x1, y1) to (x2, y2) in radians; in [0, 2π) with norm.
    static double getAngle(double x1, double y1, double x2, double y2, bool norm = true);
    // getAngle in degrees, in [0, 360).
    static double getAngleDeg(double x1, double y1, double x2, double y2);
    static double toDegrees(double radians) { return radians * 180 / PI; }
    static double toRadians(double degrees) { return degrees * PI / 180; }
    // lower + uniform × (upper − lower), rounded to the nearest integer.
    static double random(double lower, double upper,
                         runtime::RandomStream stream = runtime::RandomStream::Cosmetic);
    static bool equal(double a, double b, double diff = 0.00001);
};
