#include "board/pawn.h"

#include <algorithm>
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
    world.forEachOfKind(kKind, [&](Element& e) {
        const auto& other = static_cast<const Pawn&>(e);
        if (other.SpaceX != SpaceX || other.SpaceY != SpaceY) return;
        if (other.seat < seat || (other.seat == seat && other.id < id)) ++index;
        ++count;
    });
    // Up to six caps share the 96-pixel cell: side by side, a triangle, a square, or
    // two rows of three, each smaller as more stand there.
    struct Fan { double scale, dx[6], dy[6]; };
    static const Fan kFans[6] = {
        {1.0, {0}, {0}},
        {0.68, {-21, 21}, {0, 0}},
        {0.6, {0, -22, 22}, {-18, 16, 16}},
        {0.54, {-22, 22, -22, 22}, {-22, -22, 22, 22}},
        {0.44, {-28, 0, 28, -14, 14}, {-18, -18, -18, 20, 20}},
        {0.44, {-28, 0, 28, -28, 0, 28}, {-20, -20, -20, 20, 20, 20}},
    };
    const Fan& fan = kFans[std::min(count, 6) - 1];
    const double dx = fan.dx[std::min(index, 5)], dy = fan.dy[std::min(index, 5)];
    const int s = asSeat(seat);
    const Color colour = s ? world.state().kl[s] : colors::white;
    canvas.image(image, 0, x + dx, y + dy, fan.scale, fan.scale, 0, colour, alpha);
    drawText(canvas, FontRole::pawnNumber, std::to_string(seat), x + dx, y + dy, HAlign::centre, VAlign::middle,
             Color{42, 23, 12});
}

void Pawn::fields(Archive& a) {
    a("seat", seat);
    a("SpaceX", SpaceX);
    a("SpaceY", SpaceY);
    a("Dir", Dir);
}

}  // namespace tk
