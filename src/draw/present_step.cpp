#include "draw/present_step.h"

#include <algorithm>
#include <cmath>

namespace tk {

PixelBox pixelBox(const Letterbox& box, const Box& b, int width, int height) {
    const Point p = box.toWindow(b.left, b.top), q = box.toWindow(b.right, b.bottom);
    // Through double, so a box far outside the window (or not a number) clamps before
    // it becomes a whole number.
    auto clamp = [](double v, int high) {
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
    };
    return {clamp(std::floor(p.x) - 1, width), clamp(std::floor(p.y) - 1, height), clamp(std::ceil(q.x) + 1, width),
            clamp(std::ceil(q.y) + 1, height)};
}

PresentStep::Show PresentStep::step(DrawList& frame, const Letterbox& box, int width, int height) {
    pixelCount_ = 0;
    if (!shown_.changed(frame)) return Show::nothing;
    // frame now holds the frame shown before.
    if (wholeNext_) {
        wholeNext_ = false;
        areas_.clear();
        return Show::whole;
    }
    areas_.find(frame, shown_.shown());
    if (areas_.whole()) return Show::whole;
    if (areas_.none()) return Show::nothing;  // the same picture from other records
    for (const Box& b : areas_.boxes()) {
        const PixelBox p = pixelBox(box, b, width, height);
        if (!p.empty() && pixelCount_ < pixels_.size()) pixels_[pixelCount_++] = p;
    }
    return Show::areas;
}

}  // namespace tk
