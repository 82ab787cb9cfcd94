#pragma once
// A canvas that draws through another one, moved and scaled about the origin and faded:
// a panel laid out at its own place can fly in from elsewhere. Text is measured at its
// own size, so it breaks into the same lines at every scale.
#include "draw/canvas.h"

namespace tk {

class ScaledCanvas final : public Canvas {
public:
    // A point (x, y) is drawn at (dx + x * scale, dy + y * scale).
    ScaledCanvas(Canvas& inner, double dx, double dy, double scale, double alpha)
        : inner_(inner), dx_(dx), dy_(dy), k_(scale), alpha_(alpha) {}

    void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY, double angle,
               Color tint, double alpha) override {
        inner_.image(name, frame, mx(x), my(y), scaleX * k_, scaleY * k_, angle, tint, alpha * alpha_);
    }
    double runWidth(const TextStyle& style, std::string_view run) override { return inner_.runWidth(style, run); }
    double lineHeight(FontRole role) override { return inner_.lineHeight(role); }
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                 double alpha) override {
        TextStyle scaled = style;
        scaled.size *= k_;
        inner_.textRun(scaled, run, mx(left), my(top), color, alpha * alpha_);
    }
    void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) override {
        inner_.circleOutline(mx(cx), my(cy), r * k_, thickness * k_, color, alpha * alpha_);
    }
    void rectOutline(const Box& box, double thickness, Color color, double alpha) override {
        inner_.rectOutline(Box{mx(box.left), my(box.top), mx(box.right), my(box.bottom)}, thickness * k_, color,
                           alpha * alpha_);
    }
    void thickPolyline(const ThickPolyline& line, Color color, double alpha) override {
        ThickPolyline moved{line.points, line.halfWidth * k_};
        for (auto& p : moved.points) p = {mx(p.x), my(p.y)};
        inner_.thickPolyline(moved, color, alpha * alpha_);
    }

private:
    double mx(double x) const { return dx_ + x * k_; }
    double my(double y) const { return dy_ + y * k_; }
    Canvas& inner_;
    double dx_, dy_, k_, alpha_;
};

}  // namespace tk
