// A pair of numbers (x, y): stage positions, board cells of the random draws.
#pragma once

class Point {
public:
    double x = 0;
    double y = 0;
    Point() = default;
    Point(double px, double py) : x(px), y(py) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
