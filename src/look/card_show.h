#pragma once
// When a card that a throw opened comes into view. The card panel is there from the
// frame of the throw, as the rules want it, but the players first see the die land and
// the pawn hop to its cell; then the card flies in from that cell. A touch anywhere
// meanwhile shows it at once. The board's look (board_look.h) answers; the card panels
// and their buttons ask it while they draw.
#include <functional>

#include "draw/canvas.h"
#include "engine/world.h"

namespace tk {

struct CardShow {
    bool drawn = true;        // false while the card waits for the hop
    double progress = 1;      // 0 at the cell it flies from, 1 in its own place
    double fromX = 960, fromY = 540;
};

// What the drawing step's own state tells the cards.
class TableLook : public DrawState {
public:
    virtual CardShow cardShow(World& world) const = 0;
};

// The card's show now: in its place at once when no look says otherwise.
CardShow cardShow(World& world);

// Draws part of a card (its face, a button) as far as it has come: not at all while it
// waits, then flying in from its cell about the card's centre (cx, cy).
void drawShownCard(World& world, Canvas& canvas, double cx, double cy, const std::function<void(Canvas&)>& draw);

}  // namespace tk
