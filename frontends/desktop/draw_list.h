/*
 * Each drawing call leaves two records in step: bytes added to a signature and a closure that
 * repeats the call. Comparing signatures tells whether two frames match, and replaying runs the
 * closures in the order they came, so later drawing still covers earlier. Clear the list before
 * recording the next frame, or both records go on growing.
 */
#pragma once
// Records a frame's drawing, so that a frame that looks exactly like the one before is
// not drawn again: an idle board then costs almost nothing. Measuring is passed on to
// the real canvas.
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tk {

class DrawList final : public Canvas {
public:
    explicit DrawList(Canvas& real) : real_(real) {}

    void clear() {
        ops_.clear();
        signature_.clear();
    }
    // Draws the recorded frame on the real canvas.
    void replay() const {
        for (const auto& op : ops_) op(real_);
    }
    const std::string& signature() const { return signature_; }
    // Moves the bytes out but leaves the closures; call clear() before recording again, as the
    // moved-from string's content is unspecified.
    std::string takeSignature() { return std::move(signature_); }

    void image(const std::string& name, int frame, double x, double y, double sx, double sy, double angle, Color tint,
               double alpha) override {
        sign('i', name, {static_cast<double>(frame), x, y, sx, sy, angle, colour(tint), alpha});
        ops_.push_back([=](Canvas& c) { c.image(name, frame, x, y, sx, sy, angle, tint, alpha); });
    }
    double textWidth(FontRole role, std::string_view line) override { return real_.textWidth(role, line); }
    double lineHeight(FontRole role) override { return real_.lineHeight(role); }
    void textLine(FontRole role, std::string_view line, double left, double top, Color color, double alpha) override {
        // The closure runs later, when the viewed characters may be gone, so it holds its own
        // copy.
        std::string text(line);
        sign('t', text, {static_cast<double>(role), left, top, colour(color), alpha});
        ops_.push_back([=](Canvas& c) { c.textLine(role, text, left, top, color, alpha); });
    }
    void circleOutline(double cx, double cy, double r, double t, Color color, double alpha) override {
        sign('c', "", {cx, cy, r, t, colour(color), alpha});
        ops_.push_back([=](Canvas& c) { c.circleOutline(cx, cy, r, t, color, alpha); });
    }
    void rectOutline(const Box& b, double t, Color color, double alpha) override {
        sign('r', "", {b.left, b.top, b.right, b.bottom, t, colour(color), alpha});
        ops_.push_back([=](Canvas& c) { c.rectOutline(b, t, color, alpha); });
    }
    void thickPolyline(const ThickPolyline& line, Color color, double alpha) override {
        // Two points give 3 + 4 = 7 doubles, 56 bytes.
        std::vector<double> v{line.halfWidth, colour(color), alpha};
        for (const auto& p : line.points) v.insert(v.end(), {p.x, p.y});
        sign('l', "", v);
        ops_.push_back([=](Canvas& c) { c.thickPolyline(line, color, alpha); });
    }

private:
    // One exact number per colour while each part is 0 to 255: (1, 2, 3) gives 65536 + 512 + 3 =
    // 66051.
    static double colour(Color c) { return c.r * 65536.0 + c.g * 256.0 + c.b; }
    void sign(char op, const std::string& text, std::initializer_list<double> values) {
        sign(op, text, std::vector<double>(values));
    }
    void sign(char op, const std::string& text, const std::vector<double>& values) {
        signature_ += op;
        signature_ += std::to_string(text.size());
        signature_ += text;
        // Raw bytes, so the slightest change counts; 0.0 and -0.0 differ too, which costs only a
        // redraw.
        signature_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
    }

    // Not owned: must outlive this list.
    Canvas& real_;
    std::vector<std::function<void(Canvas&)>> ops_;
    std::string signature_;
};

}  // namespace tk
