/*
 * Draws a seat's coins and glass from the shared state; the coin counter also writes to it,
 * filling the glass while the seat has no coins.
 */
#include "board/seat_row.h"

#include "draw/canvas.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

void CoinCounter::update(World& world) {
    auto& s = world.state();
    if (!asSeat(seat) || s.coins[seat] > 0) return;
    s.coins[seat] = 0;
    // This runs every frame without coins, so only a glass below 5 is tallied as a refill.
    if (s.glas[seat] < 5) tallyRefill(s.tally, seat);
    s.glas[seat] = 5;
    if (auto* gauge = world.firstOfKind(seatKey(GlassGauge::kKindPrefix, seat))) gauge->frame = 5;
}

void CoinCounter::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    if (!asSeat(seat)) return;
    drawText(canvas, FontRole::coinCount, formatNumber(world.state().coins[seat]), x + 48, y, HAlign::left,
             VAlign::middle, colors::white);
}

void GlassGauge::update(World& world) {
    if (!asSeat(seat)) return;
    int level = 0;
    // 5 is left out, as onCreate and the coin counter set that frame; fractions and values out of
    // range keep the last one.
    if (wholeIn(world.state().glas[seat], 0, 4, level)) frame = level;
}

void GlassGauge::draw(World&, Canvas& canvas) {
    canvas.image("seat_panel", 0, x, y, 1, 1, 0, colors::white, 1);
    drawSelf(canvas);
}

}  // namespace tk
