/*
 * Carries out what all elements share: timers, the field list, the default drawing and the default
 * shape. Drawing and shape both go through imageInfo(), which keeps the manifest entry of the
 * current image name, so changing image is enough to change both.
 */
#include "engine/element.h"

#include <cmath>

#include "draw/assets.h"
#include "draw/canvas.h"

namespace tk {

void Element::setTimer(int timer, int frames) {
    if (timer < 0 || timer >= kTimerCount) return;
    // Idle is stored as -1, so a count of 0 or less stops the timer.
    timers_[static_cast<std::size_t>(timer)] = frames > 0 ? frames : -1;
}

void Element::draw(World&, Canvas& canvas) { drawSelf(canvas); }

void Element::commonFields(Archive& a) {
    a("kind", kind);
    a("id", id);
    a("x", x);
    a("y", y);
    a("image", image);
    a("frame", frame);
    a("frameSpeed", frameSpeed);
    a("scaleX", scaleX);
    a("scaleY", scaleY);
    a("angle", angle);
    a("tint", tint);
    a("alpha", alpha);
    a("visible", visible);
    a("layer", layer);
    for (int t = 0; t < kTimerCount; ++t) a("timer" + std::to_string(t), timers_[static_cast<std::size_t>(t)]);
}

void Element::drawSelf(Canvas& canvas) const {
    if (image.empty()) return;
    const int n = imageFrameCount();
    if (n <= 0) return;
    int f = static_cast<int>(std::floor(frame));
    // Wraps frame into 0 to n - 1 in either direction: with 4 frames, 5 shows 1, and -0.5 floors
    // to -1 and shows 3.
    f = ((f % n) + n) % n;
    canvas.image(image, f, x, y, scaleX, scaleY, angle, tint, alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha));
}

const ImageInfo* Element::imageInfo() const {
    // A name that was not found is looked up again on each call; a found one only when image
    // changes.
    if (infoFor_ != image || (!info_ && !image.empty())) {
        info_ = AssetManifest::builtIn().find(image);
        infoFor_ = image;
    }
    return info_;
}

int Element::imageFrameCount() const {
    const ImageInfo* info = imageInfo();
    return info ? static_cast<int>(info->frames.size()) : 0;
}

Shape Element::shape() const {
    const ImageInfo* info = imageInfo();
    if (!info) return NoShape{};
    return placedShape(*info, x, y, scaleX, scaleY);
}

}  // namespace tk
