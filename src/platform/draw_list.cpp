/*
 * Records canvas calls as flat records and plays them back later on another canvas. A record holds
 * its own numbers, while the bytes of texts and the points of polylines go to two shared buffers
 * that records refer to by offset and count. Playback and comparison depend on those offsets, so
 * the records and both buffers are cleared and swapped together. ShownFrame builds on this to tell
 * whether a new frame differs from the last one it kept.
 */
#include "platform/draw_list.h"

#include "platform/assets.h"

namespace tk {

namespace {

// Coordinates are compared exactly, without a tolerance, so the smallest shift counts as a change.
bool samePoints(std::span<const Point> a, std::span<const Point> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

}  // namespace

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
    // The index is a pointer difference, so find must return an element of the same array that
    // all() gives; replay looks the name up again in that array.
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
    // In a text record scaleX carries the font size.
    r.scaleX = style.size;
    r.rightToLeft = style.rightToLeft;
    // Taken before the append, so it marks where this line starts: with 5 bytes already stored,
    // "Hi" gets first 5 and count 2.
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
    // Here the thickness field holds half the width, and replay puts it back into halfWidth.
    r.thickness = line.halfWidth;
    r.color = color;
    r.alpha = alpha;
    records_.push_back(r);
}

void DrawList::replay(Canvas& canvas) const {
    const auto& images = AssetManifest::builtIn().all();
    // Kept outside the loop so that its point storage can be reused from one polyline to the next.
    ThickPolyline line;
    for (const auto& r : records_) {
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

void DrawList::swapRecords(DrawList& other) {
    records_.swap(other.records_);
    texts_.swap(other.texts_);
    points_.swap(other.points_);
}

bool ShownFrame::changed(DrawList& frame) {
    // While dirty_ is set, a frame counts as changed even if it draws the same.
    if (!dirty_ && frame.sameDrawing(shown_)) return false;
    // Swapping avoids a copy but leaves the previously shown records in frame; they must be
    // cleared before the next recording, which would otherwise be appended to them.
    shown_.swapRecords(frame);
    dirty_ = false;
    return true;
}

}  // namespace tk
