/*
 * Records canvas calls as flat records, plays them back, and compares two recordings. Text bytes
 * and line points go into shared buffers, and a record keeps only an offset and a count into them,
 * so records mean something only beside the list that holds them. Comparisons therefore look at
 * the records first and then at the buffer content behind them. ShownFrame builds on this: it
 * holds the last accepted list and trades contents with the new one when they differ.
 */
#include "draw/draw_list.h"

#include "draw/assets.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// Exact comparison, without tolerance: the smallest move makes the points differ, and a NaN never
// equals itself.
bool samePoints(std::span<const Point> a, std::span<const Point> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

}  // namespace

// The three buffers are emptied together, since records hold offsets into the other two. Their
// memory stays, so the next frame can fill it again.
void DrawList::clear() {
    records_.clear();
    texts_.clear();
    points_.clear();
}

void DrawList::image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY,
                     double angle, Color tint, double alpha) {
    // Images are kept by their place in the manifest; one the manifest does not know
    // would draw nothing anyway.
    const auto& all = AssetManifest::builtIn().all();
    const ImageInfo* info = AssetManifest::builtIn().find(name);
    if (!info) return;
    DrawRecord r;
    r.op = DrawOp::image;
    // The subtraction gives an index only because info points into the same vector as all.data();
    // replay and bounds look the image up by that index.
    r.image = static_cast<std::int32_t>(info - all.data());
    r.frame = frame;
    r.x = x;
    r.y = y;
    r.scaleX = scaleX;
    r.scaleY = scaleY;
    r.angle = angle;
    r.color = tint;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::textRun(const TextStyle& style, std::string_view line, double left, double top, Color color,
                       double alpha) {
    DrawRecord r;
    r.op = DrawOp::text;
    r.role = style.role;
    r.face = style.face;
    // The size factor travels in scaleX, from where style() reads it back for replay and bounds.
    r.scaleX = style.size;
    r.rightToLeft = style.rightToLeft;
    // The offset must be taken before the append. With 5 bytes already stored, a line of 3 gets
    // first = 5 and count = 3, and text() later cuts out bytes 5 to 7.
    r.first = static_cast<std::uint32_t>(texts_.size());
    r.count = static_cast<std::uint32_t>(line.size());
    texts_.append(line);
    r.x = left;
    r.y = top;
    r.color = color;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::circleOutline(double cx, double cy, double radius, double thickness, Color color, double alpha) {
    DrawRecord r;
    r.op = DrawOp::circle;
    r.x = cx;
    r.y = cy;
    r.radius = radius;
    r.thickness = thickness;
    r.color = color;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::rectOutline(const Box& box, double thickness, Color color, double alpha) {
    DrawRecord r;
    r.op = DrawOp::rect;
    r.x = box.left;
    r.y = box.top;
    r.right = box.right;
    r.bottom = box.bottom;
    r.thickness = thickness;
    r.color = color;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::thickPolyline(const ThickPolyline& line, Color color, double alpha) {
    DrawRecord r;
    r.op = DrawOp::polyline;
    r.first = static_cast<std::uint32_t>(points_.size());
    r.count = static_cast<std::uint32_t>(line.points.size());
    points_.insert(points_.end(), line.points.begin(), line.points.end());
    // For a line, thickness holds the half width; for circles and rectangles it holds the
    // thickness as passed in. bounds and replay depend on this difference.
    r.thickness = line.halfWidth;
    r.color = color;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::replay(Canvas& canvas, std::size_t first, std::size_t end) const {
    const auto& images = AssetManifest::builtIn().all();
    // Reusing the member spares an allocation per line. Although replay is const it writes here,
    // so one list must not be replayed from two threads at once.
    ThickPolyline& line = replayLine_;
    // The clamp makes the default end mean "to the last record", and a first beyond the list draws
    // nothing.
    for (std::size_t i = first; i < std::min(end, records_.size()); ++i) {
        const DrawRecord& r = records_[i];
        switch (r.op) {
            case DrawOp::image:
                canvas.image(images[static_cast<std::size_t>(r.image)].name, r.frame, r.x, r.y, r.scaleX, r.scaleY,
                             r.angle, r.color, r.alpha);
                break;
            case DrawOp::text: canvas.textRun(style(r), text(r), r.x, r.y, r.color, r.alpha); break;
            case DrawOp::circle: canvas.circleOutline(r.x, r.y, r.radius, r.thickness, r.color, r.alpha); break;
            case DrawOp::rect:
                canvas.rectOutline(Box{r.x, r.y, r.right, r.bottom}, r.thickness, r.color, r.alpha);
                break;
            case DrawOp::polyline: {
                const auto pts = linePoints(r);
                line.points.assign(pts.begin(), pts.end());
                line.halfWidth = r.thickness;
                canvas.thickPolyline(line, r.color, r.alpha);
                break;
            }
        }
    }
}

bool DrawList::sameDrawing(const DrawList& other) const {
    // The buffers fill in drawing order, so equal records (offsets included) and equal
    // buffers mean the same calls.
    return records_ == other.records_ && texts_ == other.texts_ && samePoints(points_, other.points_);
}

std::size_t DrawList::samePrefix(const DrawList& other) const {
    // Records that agree up to one also agree on where their texts and points start, so
    // only the bytes and points of each record itself are compared.
    const std::size_t n = std::min(records_.size(), other.records_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const DrawRecord& r = records_[i];
        if (!(r == other.records_[i])) return i;
        // Equal records only prove the same place and length: "abc" and "abd" at the same offset
        // differ first here.
        if (r.op == DrawOp::text && text(r) != other.text(r)) return i;
        if (r.op == DrawOp::polyline && !samePoints(linePoints(r), other.linePoints(r))) return i;
    }
    return n;
}

bool DrawList::sameRecord(std::size_t mine, const DrawList& other, std::size_t theirs) const {
    DrawRecord a = records_[mine], b = other.records_[theirs];
    // An extra text earlier in one list shifts the later offsets without changing what is drawn,
    // so they are zeroed in the copies. The counts still take part. The content checks below go
    // back to the stored records, which have their real offsets.
    a.first = b.first = 0;
    if (!(a == b)) return false;
    const DrawRecord& r = records_[mine];
    if (r.op == DrawOp::text) return text(r) == other.text(other.records_[theirs]);
    if (r.op == DrawOp::polyline) return samePoints(linePoints(r), other.linePoints(other.records_[theirs]));
    return true;
}

Box DrawList::bounds(const DrawRecord& r) const {
    Box b;
    switch (r.op) {
        case DrawOp::image: {
            const auto& all = AssetManifest::builtIn().all();
            // An index outside the manifest gives the default box, without the edge margin added
            // at the end.
            if (r.image < 0 || static_cast<std::size_t>(r.image) >= all.size()) return b;
            const ImageInfo& info = all[static_cast<std::size_t>(r.image)];
            const double sx = std::fabs(r.scaleX), sy = std::fabs(r.scaleY);
            // The box relative to the origin, which stays at (x, y). An image 100 wide with
            // originX 50 at scale 2 runs from l = -100 to rr = 100.
            const double l = -info.originX * sx, t = -info.originY * sy;
            const double rr = l + info.width * sx, bb = t + info.height * sy;
            if (r.angle == 0) {
                b = {r.x + l, r.y + t, r.x + rr, r.y + bb};
            } else {
                // The turned box's corners; the game turns anticlockwise, y pointing down.
                const double a = -r.angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
                // Starts inside out, so that the first corner replaces all four sides and the
                // later ones only widen the box.
                b = {1e300, 1e300, -1e300, -1e300};
                for (const auto& [px, py] : {std::pair{l, t}, {rr, t}, {rr, bb}, {l, bb}}) {
                    const double x = r.x + px * c - py * s, y = r.y + px * s + py * c;
                    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
                }
            }
            break;
        }
        case DrawOp::text: {
            // A factor of zero or less counts as 1 here, leaving the height at the role's own line
            // height.
            const double h = measure_->lineHeight(r.role) * (r.scaleX > 0 ? r.scaleX : 1);
            const double w = measure_->runWidth(style(r), text(r));
            // Glyphs may lean out of their advance and below the line (italics, emoji).
            b = {r.x - h * 0.5, r.y - h * 0.25, r.x + w + h * 0.5, r.y + h * 1.25};
            break;
        }
        case DrawOp::circle: {
            // The stroke is centred on the radius, half of it outside: radius 10 with thickness 4
            // reaches 12 from the centre.
            const double o = r.radius + r.thickness / 2;
            b = {r.x - o, r.y - o, r.x + o, r.y + o};
            break;
        }
        case DrawOp::rect: b = {r.x, r.y, r.right, r.bottom}; break;
        case DrawOp::polyline: {
            const auto pts = linePoints(r);
            if (pts.empty()) return b;
            // Begins at the first point rather than at zero, which would stretch the box to the
            // layout's corner.
            b = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
            for (const Point& p : pts)
                b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
            // The whole thickness is added on each side, as it is already the half width.
            b = {b.left - r.thickness, b.top - r.thickness, b.right + r.thickness, b.bottom + r.thickness};
            break;
        }
    }
    // Smoothed edges reach a little beyond the shape.
    constexpr double kEdge = 3;
    return {b.left - kEdge, b.top - kEdge, b.right + kEdge, b.bottom + kEdge};
}

// Trades the contents without copying records. The measuring canvas is not swapped: each list
// keeps the one it was built with.
void DrawList::swapRecords(DrawList& other) {
    records_.swap(other.records_);
    texts_.swap(other.texts_);
    points_.swap(other.points_);
}

// A set dirty_ skips the comparison, so an identical frame is reported as changed once after an
// invalidate. On false nothing is swapped, and frame still holds the records just drawn.
bool ShownFrame::changed(DrawList& frame) {
    if (!dirty_ && frame.sameDrawing(shown_)) return false;
    shown_.swapRecords(frame);
    dirty_ = false;
    return true;
}

}  // namespace tk
