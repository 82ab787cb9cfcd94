#include "board/pawn.h"

#include <cmath>
#include <string>

#include "board/ring.h"
#include "platform/canvas.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

void Pawn::onCreate(World&) {
    SpaceX = ring::kStartColumn;
    SpaceY = ring::kStartRow;
    Dir = ring::right;
    placeOnCell();
}

void Pawn::placeOnCell() {
    x = ring::cellX(SpaceX);
    y = ring::cellY(SpaceY);
}

void Pawn::stepOnce() {
    ring::step(SpaceX, SpaceY, Dir);
    placeOnCell();
}

void Pawn::draw(World& world, Canvas& canvas) {
    // Pawns that share a cell are fanned out a little so every one of them shows; the
    // pawn itself (position and shape) stays on the cell's point.
    int index = 0, count = 0;
    for (auto* other : world.each<Pawn>()) {
        if (other->SpaceX != SpaceX || other->SpaceY != SpaceY) continue;
        if (other->seat < seat || (other->seat == seat && other->id < id)) ++index;
        ++count;
    }
    double dx = 0, dy = 0;
    if (count > 1) {
        const double a = -M_PI / 2 + 2 * M_PI * index / count;
        const double r = count == 2 ? 14 : 20;
        dx = std::cos(a) * r;
        dy = std::sin(a) * r;
    }
    const int s = asSeat(seat);
    const Color colour = s ? world.state().kl[s] : colors::white;
    const double scale = count > 2 ? 0.78 : 0.9;
    canvas.image(image, 0, x + dx, y + dy, scale, scale, 0, colour, alpha);
    drawText(canvas, FontRole::coinCount, std::to_string(seat), x + dx, y + dy, HAlign::centre, VAlign::middle,
             Color{42, 23, 12});
}

void Pawn::fields(Archive& a) {
    a("seat", seat);
    a("SpaceX", SpaceX);
    a("SpaceY", SpaceY);
    a("Dir", Dir);
}

}  // namespace tk
