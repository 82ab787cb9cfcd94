#include "board/pawn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_motion.h"
#include "board/ring.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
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
    // One cap alone is drawn large (25 CSS pixels on a phone held sideways); caps that
    // share a cell are a little smaller (19 CSS pixels) and fan out beyond the cell
    // toward the board's middle: a row along the ring on the cell itself, and a second
    // row one cap further in. Six stand three on the cell and three just inside it, the
    // outer two of each row reaching half a cap into the neighbouring cells.
    struct Spot { double along, in; };
    struct Fan { double scale; Spot spots[6]; };
    static const Fan kFans[6] = {
        {kAloneScale, {{0, 0}}},
        {kSharedScale, {{-27, 0}, {27, 0}}},
        {kSharedScale, {{-27, 0}, {27, 0}, {0, 46}}},
        {kSharedScale, {{-27, 0}, {27, 0}, {-27, 48}, {27, 48}}},
        {kSharedScale, {{-27, 0}, {27, 0}, {-52, 48}, {0, 48}, {52, 48}}},
        {kSharedScale, {{-52, 0}, {0, 0}, {52, 0}, {-52, 48}, {0, 48}, {52, 48}}},
    };
    const Fan& fan = kFans[std::min(count, 6) - 1];
    const Spot spot = fan.spots[std::min(index, 5)];
    Point in = towardMiddle(x, y), along{-in.y, in.x};
    double shift = 0;
    if (in.x != 0 && in.y != 0) {
        // In a corner the rows run along the bottom or top side and keep to the board:
        // a little toward the side that leads in.
        along = {in.x > 0 ? 1.0 : -1.0, 0};
        in = {0, in.y > 0 ? 1.0 : -1.0};
        shift = kCornerShift;
    }
    double dx = (spot.along + shift) * along.x + spot.in * in.x, dy = (spot.along + shift) * along.y + spot.in * in.y;
    double px = x, py = y, scale = fan.scale;
    // On its way along the cells of a throw, the cap hops on its own.
    if (const auto* look = world.drawState<BoardMotion>()) {
        const BoardMotion::PawnPlace place = look->pawnPlace(seat, x, y, world.frameCount());
        if (place.hopping) {
            px = place.x;
            py = place.y;
            dx = dy = 0;
            scale = kAloneScale;
        }
    }
    const int s = asSeat(seat);
    const auto& state = world.state();
    // The pawn whose turn it is wears a green ring.
    if (s && s == state.turnSeat()) {
        canvas.circleOutline(px + dx, py + dy, 38 * scale + 6, 8, Color{42, 23, 12}, 0.8);
        canvas.circleOutline(px + dx, py + dy, 38 * scale + 6, 5, colors::green, 1);
    }
    if (s) {
        drawCap(canvas, state, s, px + dx, py + dy, scale);
        return;
    }
    canvas.image(image, 0, px + dx, py + dy, scale, scale, 0, colors::white, alpha);
}

Point Pawn::towardMiddle(double x, double y) {
    const double dx = ring::kBoardCentreX - x, dy = ring::kBoardCentreY - y;
    const double sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    // Along a side the middle lies straight in; from a corner, on the diagonal.
    if (std::fabs(dx) > 1.5 * std::fabs(dy)) return {sx, 0};
    if (std::fabs(dy) > 1.5 * std::fabs(dx)) return {0, sy};
    return {sx * M_SQRT1_2, sy * M_SQRT1_2};
}

void Pawn::fields(Archive& a) {
    a("seat", seat);
    a("SpaceX", SpaceX);
    a("SpaceY", SpaceY);
    a("Dir", Dir);
}

}  // namespace tk
