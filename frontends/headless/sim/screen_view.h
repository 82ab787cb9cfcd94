#pragma once
// What a player at the table sees of the game: the screen, every visible element's kind
// and where it stands, and the walk-the-line path as it is drawn. The bot decides from
// this alone, so it cannot know what a player could not (which glass holds the beer).
#include <string>
#include <string_view>
#include <vector>

#include "draw/shape.h"

namespace tk {

class World;

namespace sim {

struct SeenElement {
    std::string_view kind;  // valid until the next frame runs
    Point centre;           // where a finger taps it
};

struct ScreenView {
    std::string screen;
    std::vector<SeenElement> elements;  // live and visible, in creation order
    ThickPolyline line;                 // the walk-the-line path on screen, no points when none
    // Pour it: the seat named on the plate, whether the tap waits for it or runs, and the
    // glass as it is seen: the top of beer and foam, and the foam, in levels (1 the line).
    int actingSeat = 0;
    bool pourWaiting = false, pouring = false;
    double pourTop = 0, pourFoam = 0;
    // Beer bomb: whether the fuse burns and the keg is in someone's hands (not between them).
    bool bombInHand = false;
    // Cheers: the fingers gather, the glass fills, or it is green.
    bool cheersGathering = false, cheersFilling = false, cheersGreen = false;

    const SeenElement* find(std::string_view kind) const;
    bool has(std::string_view kind) const { return find(kind) != nullptr; }
};

// Fills view with what the screen shows now; the view keeps its memory between looks.
void look(World& world, ScreenView& view);

}  // namespace sim
}  // namespace tk
