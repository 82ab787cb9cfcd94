#include "board/pawn.h"

#include <algorithm>
#include <string>

#include "board/board_look.h"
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
    // The caps stay smaller than the square and keep to its rim, so the square's own
    // picture shows between them.
    struct Fan { double scale, dx[6], dy[6]; };
    static const Fan kFans[6] = {
        {0.58, {22}, {22}},
        {0.5, {-24, 24}, {24, 24}},
        {0.44, {-28, 28, 0}, {26, 26, -28}},
        {0.42, {-28, 28, -28, 28}, {-28, -28, 28, 28}},
        {0.4, {-28, 28, -28, 28, 0}, {-28, -28, 28, 28, 30}},
        {0.38, {-30, 0, 30, -30, 0, 30}, {-30, -30, -30, 30, 30, 30}},
    };
    const Fan& fan = kFans[std::min(count, 6) - 1];
    double dx = fan.dx[std::min(index, 5)], dy = fan.dy[std::min(index, 5)];
    double px = x, py = y, scale = fan.scale;
    // On its way along the cells of a throw, the cap hops on its own.
    if (const auto* look = world.drawState<BoardLook>()) {
        const BoardLook::PawnPlace place = look->pawnPlace(*this, world.frameCount());
        if (place.hopping) {
            px = place.x;
            py = place.y;
            dx = dy = 0;
            scale = kFans[0].scale;
        }
    }
    const int s = asSeat(seat);
    const auto& state = world.state();
    const Color colour = s ? state.kl[s] : colors::white;
    // The pawn whose turn it is wears a green ring.
    if (s && s == state.turnSeat()) {
        canvas.circleOutline(px + dx, py + dy, 40 * scale + 6, 7, Color{42, 23, 12}, 0.8);
        canvas.circleOutline(px + dx, py + dy, 40 * scale + 6, 4, colors::green, 1);
    }
    canvas.image(image, 0, px + dx, py + dy, scale, scale, 0, colour, alpha);
    const double h = canvas.lineHeight(FontRole::pawnNumber) * scale;
    const std::string number = std::to_string(seat);
    canvas.textLine(FontRole::pawnNumber, number, px + dx - canvas.textWidth(FontRole::pawnNumber, number, scale) / 2,
                    py + dy - h / 2, Color{42, 23, 12}, 1, scale);
}

void Pawn::fields(Archive& a) {
    a("seat", seat);
    a("SpaceX", SpaceX);
    a("SpaceY", SpaceY);
    a("Dir", Dir);
}

}  // namespace tk
