/*
 * Refits a resting board when a seat is added or taken away. A pawn carries its seat in a field
 * and is renumbered; counters and glasses carry theirs in the kind, so the last pair goes instead.
 */
#include "board/seat_changes.h"

#include <algorithm>

#include "board/board_controller.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/seat_row.h"
#include "board/squares.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

void joinBoard(World& world, Screen& board, int seat) {
    if (auto* pawn = dynamic_cast<Pawn*>(
            world.adoptResting(board, Pawn::kKind, ring::cellX(ring::kStartColumn), ring::cellY(ring::kStartRow))))
        pawn->seat = seat;
    const double y = BoardController::seatRowY(seat);
    world.adoptResting(board, seatKey(CoinCounter::kKindPrefix, seat), kCoinX, y);
    world.adoptResting(board, seatKey(GlassGauge::kKindPrefix, seat), kGlassX, y);
    for (auto& e : board.elements)
        if (auto* square = dynamic_cast<ArrivalSquare*>(e.get())) square->cangive[seat] = 1;
}

void leaveBoard(Screen& board, int leaving, int seatsBefore) {
    const std::string lastCoin = seatKey(CoinCounter::kKindPrefix, seatsBefore);
    const std::string lastGlass = seatKey(GlassGauge::kKindPrefix, seatsBefore);
    // Erasing comes before the renumbering: a pawn moved down onto the leaving number would
    // otherwise be erased too.
    std::erase_if(board.elements, [&](const auto& e) {
        if (const auto* pawn = dynamic_cast<const Pawn*>(e.get())) return pawn->seat == leaving;
        return e->kind == lastCoin || e->kind == lastGlass;
    });
    for (auto& e : board.elements) {
        if (auto* pawn = dynamic_cast<Pawn*>(e.get()); pawn && pawn->seat > leaving) --pawn->seat;
        if (auto* square = dynamic_cast<ArrivalSquare*>(e.get())) {
            // Upward, so each latch is read before it is overwritten: when seat 2 of 4 leaves, 2
            // takes 3's latch, then 3 takes 4's.
            for (int seat = leaving; seat < seatsBefore; ++seat) square->cangive[seat] = square->cangive[seat + 1];
            square->cangive[seatsBefore] = 1;
        }
    }
}

}  // namespace tk
