#pragma once
// Overlap shapes in layout pixels: a box, a circle or a thick polyline. The walk-the-line
// paths are thick polylines, so the line that is drawn and the line that counts are one.
#include <variant>
#include <vector>

namespace tk {

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Circle {
    double cx = 0, cy = 0, r = 0;
};

struct ThickPolyline {
    std::vector<Point> points;
    double halfWidth = 0;
};

struct NoShape {};

using Shape = std::variant<NoShape, Box, Circle, ThickPolyline>;

// Shapes that only touch at an edge do not overlap.
bool overlaps(const Shape& a, const Shape& b);
Shape moved(const Shape& s, double dx, double dy);
bool contains(const Shape& s, Point p);
Box boundsOf(const Shape& s);
Point centreOf(const Shape& s);

}  // namespace tk
