#pragma once
// A frame's drawing as plain records, kept so that a frame looking exactly like the one
// on screen is not drawn again (an idle board then costs almost nothing), and so that a
// front end can draw a whole frame in one go (the web hands the records to JavaScript).
// Measuring text is passed on to the canvas given at construction.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/canvas.h"

namespace tk {

enum class DrawOp : std::uint8_t { image, text, circle, rect, polyline };

// One drawing call. Fields not listed for an op stay at their defaults, so two records
// of the same call compare equal.
//   image:    image (manifest index), frame, x y (origin), scaleX scaleY, angle, color (tint)
//   text:     one run: role, face, scaleX (the factor on the role's size), rightToLeft,
//             x y (top-left), the bytes [first, first + count) of texts()
//   circle:   x y (centre), radius, thickness
//   rect:     x y (top-left), right bottom, thickness
//   polyline: the points [first, first + count) of points(), thickness (half width)
// All of them: color, alpha.
struct DrawRecord {
    DrawOp op = DrawOp::image;
    FontRole role = FontRole::screenTitle;
    Face face = Face::main;
    bool rightToLeft = false;
    Color color;
    std::int32_t image = 0;
    std::int32_t frame = 0;
    std::uint32_t first = 0, count = 0;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1, angle = 0;
    double right = 0, bottom = 0, radius = 0, thickness = 0;
    double alpha = 1;
    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

class DrawList final : public Canvas {
public:
    explicit DrawList(Canvas& measure) : measure_(&measure) {}

    void clear();
    // Draws the recorded frame on a canvas, call by call: the records [first, end).
    void replay(Canvas& canvas, std::size_t first = 0, std::size_t end = SIZE_MAX) const;
    // Same calls with the same values in the same order.
    bool sameDrawing(const DrawList& other) const;
    // How many records from the start are the same calls in both (a front end keeps
    // the part of a frame that stays while something in front of it moves).
    std::size_t samePrefix(const DrawList& other) const;
    void swapRecords(DrawList& other);
    // Whether two records draw the same, each read in its own list: their texts and
    // points are compared by content, not by where they sit in the buffers.
    bool sameRecord(std::size_t mine, const DrawList& other, std::size_t theirs) const;
    // What a record may paint, in layout pixels: a little larger than the shape itself,
    // for the smoothed edges and the glyphs that reach beyond their advance.
    Box bounds(const DrawRecord& r) const;

    const std::vector<DrawRecord>& records() const { return records_; }
    const std::string& texts() const { return texts_; }
    const std::vector<Point>& points() const { return points_; }
    static TextStyle style(const DrawRecord& r) { return {r.role, r.face, r.scaleX, r.rightToLeft}; }
    std::string_view text(const DrawRecord& r) const { return std::string_view(texts_).substr(r.first, r.count); }
    std::span<const Point> linePoints(const DrawRecord& r) const {
        return std::span<const Point>(points_).subspan(r.first, r.count);
    }

    void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY, double angle,
               Color tint, double alpha) override;
    double runWidth(const TextStyle& style, std::string_view run) override { return measure_->runWidth(style, run); }
    double lineHeight(FontRole role) override { return measure_->lineHeight(role); }
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                 double alpha) override;
    void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) override;
    void rectOutline(const Box& box, double thickness, Color color, double alpha) override;
    void thickPolyline(const ThickPolyline& line, Color color, double alpha) override;

private:
    Canvas* measure_;
    std::vector<DrawRecord> records_;
    std::string texts_;
    std::vector<Point> points_;
    mutable ThickPolyline replayLine_;  // replay's, kept for its memory
};

// The frame on screen. A front end draws a new frame only when changed() says so, and
// calls invalidate() when the screen needs drawing whatever the frame looks like
// (resized, exposed, shown again).
class ShownFrame {
public:
    explicit ShownFrame(Canvas& measure) : shown_(measure) {}
    // True when frame differs from the one shown, or the screen was invalidated; the
    // frame then becomes the shown one (frame is left holding the previous records,
    // ready to be cleared and filled again).
    bool changed(DrawList& frame);
    void invalidate() { dirty_ = true; }
    const DrawList& shown() const { return shown_; }

private:
    DrawList shown_;
    bool dirty_ = true;
};

}  // namespace tk
