// Points, rectangles and 2D affine matrices of the display tree (design-space pixels).
#pragma once

#include <algorithm>
#include <cmath>

namespace graphics {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct Rectangle {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool operator==(const Rectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// | a c tx |
// | b d ty |
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // this, then m (m * this in column terms).
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c,       a * m.b + b * m.d,       c * m.a + d * m.c,
                c * m.b + d * m.d,       tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    Matrix inverted() const {
        float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        Matrix r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Bounds of a local rectangle after the transform.
    Rectangle transform(const Rectangle& r) const {
        Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

// One channel of a 0xRRGGBB colour as 0..1; `shift` is 16 for red, 8 for green, 0 for blue.
inline float colorChannel(unsigned rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; }

}  // namespace graphics
