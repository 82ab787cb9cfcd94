/*
 * Tests shapes for overlap, finds whether they hold a point, moves them and gives their bounds and
 * centres. Each public function visits the variant with a small functor that has an overload per
 * shape kind. The overlap tests come down to distances between points, segments and boxes,
 * compared squared with the squared reach, which spares the square roots. Nothing here keeps
 * state, and the shapes passed in are not altered.
 */
#include "draw/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

namespace {

// Projects p onto the line through a and b, then clamps t to stay on the segment. From (0, 0) to
// (10, 0) with p at (13, 4), t = 1.3 becomes 1 and the result is 9 + 16 = 25. A segment of zero
// length takes t = 0, which avoids dividing by zero and measures to a.
double dist2PointSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// The sign tells on which side of the line from o to a the point b lies; zero means on the line.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// True only for a proper crossing, where each segment has its ends strictly on both sides of the
// other. Segments that touch or lie along one another give false; dist2Segments still finds 0 for
// them through an endpoint.
bool segmentsCross(Point a, Point b, Point c, Point d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// When two segments do not cross, the shortest way between them starts at an endpoint of one, so
// four point tests are enough.
double dist2Segments(Point a, Point b, Point c, Point d) {
    if (segmentsCross(a, b, c, d)) return 0;
    return std::min({dist2PointSegment(a, c, d), dist2PointSegment(b, c, d),
                     dist2PointSegment(c, a, b), dist2PointSegment(d, a, b)});
}

bool insideBox(const Box& b, Point p) {
    return p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom;
}

double dist2BoxSegment(const Box& box, Point a, Point b) {
    // A segment wholly inside crosses no side and would otherwise get its distance to the nearest
    // one.
    if (insideBox(box, a) || insideBox(box, b)) return 0;
    const Point c[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) best = std::min(best, dist2Segments(a, b, c[i], c[(i + 1) % 4]));
    return best;
}

double dist2BoxPoint(const Box& b, Point p) {
    // Along each axis the distance is zero within the box's span, so only a point beyond a corner
    // gets both parts.
    const double dx = std::max({b.left - p.x, 0.0, p.x - b.right});
    const double dy = std::max({b.top - p.y, 0.0, p.y - b.bottom});
    return dx * dx + dy * dy;
}

template <typename F>
bool anySegment(const ThickPolyline& l, F f) {
    // A lone point is tested as a segment of zero length, so it acts as a dot of the line's half
    // width. A line without points matches nothing.
    if (l.points.size() == 1) return f(l.points[0], l.points[0]);
    for (std::size_t i = 0; i + 1 < l.points.size(); ++i)
        if (f(l.points[i], l.points[i + 1])) return true;
    return false;
}

// The comparisons are strict, so shapes that merely touch do not overlap, except for a line of
// zero width against a box.
struct Overlap {
    bool operator()(const Box& a, const Box& b) const {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    bool operator()(const Box& a, const Circle& c) const {
        return dist2BoxPoint(a, {c.cx, c.cy}) < c.r * c.r;
    }
    bool operator()(const Circle& a, const Circle& b) const {
        const double dx = a.cx - b.cx, dy = a.cy - b.cy, r = a.r + b.r;
        return dx * dx + dy * dy < r * r;
    }
    bool operator()(const ThickPolyline& l, const Circle& c) const {
        const double r = l.halfWidth + c.r;
        return anySegment(l, [&](Point a, Point b) { return dist2PointSegment({c.cx, c.cy}, a, b) < r * r; });
    }
    bool operator()(const ThickPolyline& l, const Box& box) const {
        const double r = l.halfWidth;
        return anySegment(l, [&](Point a, Point b) {
            // No squared distance is below zero, so a line without width is tested for a distance
            // of exactly 0 instead.
            return r > 0 ? dist2BoxSegment(box, a, b) < r * r : dist2BoxSegment(box, a, b) == 0;
        });
    }
    bool operator()(const ThickPolyline& l, const ThickPolyline& m) const {
        // Two centre lines overlap once they come closer than the two half widths together: 3 and
        // 2 give a reach of 5, compared as 25.
        const double r = l.halfWidth + m.halfWidth;
        return anySegment(l, [&](Point a, Point b) {
            return anySegment(m, [&](Point c, Point d) { return dist2Segments(a, b, c, d) < r * r; });
        });
    }
    // The remaining pairs are the same tests with the operands swapped.
    bool operator()(const Circle& c, const Box& b) const { return (*this)(b, c); }
    bool operator()(const Circle& c, const ThickPolyline& l) const { return (*this)(l, c); }
    bool operator()(const Box& b, const ThickPolyline& l) const { return (*this)(l, b); }
    template <typename A>
    bool operator()(const A&, const NoShape&) const { return false; }
    template <typename B>
    bool operator()(const NoShape&, const B&) const { return false; }
    // Both templates above fit this pair equally well, and the call would be ambiguous without
    // this plain overload.
    bool operator()(const NoShape&, const NoShape&) const { return false; }
};

}  // namespace

bool overlaps(const Shape& a, const Shape& b) { return std::visit(Overlap{}, a, b); }

// Returns a shifted copy of the same kind; sizes and half widths stay as they are.
Shape moved(const Shape& s, double dx, double dy) {
    struct Mover {
        double dx, dy;
        Shape operator()(const NoShape& n) const { return n; }
        Shape operator()(const Box& b) const { return Box{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }
        Shape operator()(const Circle& c) const { return Circle{c.cx + dx, c.cy + dy, c.r}; }
        Shape operator()(const ThickPolyline& l) const {
            ThickPolyline m = l;
            for (auto& p : m.points) { p.x += dx; p.y += dy; }
            return m;
        }
    };
    return std::visit(Mover{dx, dy}, s);
}

bool contains(const Shape& s, Point p) {
    // A point is a circle of radius zero; insideness uses "less than", so edges miss.
    struct Holds {
        Point p;
        bool operator()(const NoShape&) const { return false; }
        // Left and top edges belong to the box, right and bottom do not, so a point on the border
        // shared by two neighbouring boxes is in just one of them.
        bool operator()(const Box& b) const { return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom; }
        bool operator()(const Circle& c) const {
            const double dx = p.x - c.cx, dy = p.y - c.cy;
            return dx * dx + dy * dy <= c.r * c.r;
        }
        bool operator()(const ThickPolyline& l) const {
            return anySegment(l, [&](Point a, Point b) { return dist2PointSegment(p, a, b) <= l.halfWidth * l.halfWidth; });
        }
    };
    return std::visit(Holds{p}, s);
}

Box boundsOf(const Shape& s) {
    struct Bounds {
        Box operator()(const NoShape&) const { return {}; }
        Box operator()(const Box& b) const { return b; }
        Box operator()(const Circle& c) const { return {c.cx - c.r, c.cy - c.r, c.cx + c.r, c.cy + c.r}; }
        Box operator()(const ThickPolyline& l) const {
            if (l.points.empty()) return {};
            // Grows from the first point, then widens by the half width on each side. The early
            // return above keeps points[0] valid.
            Box b{l.points[0].x, l.points[0].y, l.points[0].x, l.points[0].y};
            for (const auto& p : l.points) {
                b.left = std::min(b.left, p.x); b.right = std::max(b.right, p.x);
                b.top = std::min(b.top, p.y); b.bottom = std::max(b.bottom, p.y);
            }
            return {b.left - l.halfWidth, b.top - l.halfWidth, b.right + l.halfWidth, b.bottom + l.halfWidth};
        }
    };
    return std::visit(Bounds{}, s);
}

// The middle of a bent line's bounds can lie off the line, so a line answers with its middle point
// instead: index 2 of 5, and also of 4.
Point centreOf(const Shape& s) {
    if (const auto* l = std::get_if<ThickPolyline>(&s); l && !l->points.empty()) {
        return l->points[l->points.size() / 2];  // a point that is surely on the line
    }
    const Box b = boundsOf(s);
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

}  // namespace tk
