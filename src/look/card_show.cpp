#include "look/card_show.h"

#include "draw/scaled_canvas.h"

namespace tk {

CardShow cardShow(World& world) {
    if (const auto* look = world.drawState<TableLook>()) return look->cardShow(world);
    return {};
}

void drawShownCard(World& world, Canvas& canvas, double cx, double cy, const std::function<void(Canvas&)>& draw) {
    const CardShow show = cardShow(world);
    if (!show.drawn) return;
    if (show.progress >= 1) {
        draw(canvas);
        return;
    }
    // Grows from a cap's size on its cell to the whole card in the middle.
    const double t = show.progress, k = 0.12 + 0.88 * t;
    const double px = show.fromX + (cx - show.fromX) * t, py = show.fromY + (cy - show.fromY) * t;
    ScaledCanvas fly(canvas, px - cx * k, py - cy * k, k, 0.35 + 0.65 * t);
    draw(fly);
}

}  // namespace tk
