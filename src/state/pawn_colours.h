#pragma once
// The nine pawn colours: full saturation and value, hues on a 0..255 scale running down
// from 255 in steps of 30 to 75, then 35, then 5.
#include <array>

#include "draw/color.h"

namespace tk {

inline constexpr std::array<Color, 9> kPawnColours = {{
    {255, 0, 0},    // red
    {255, 0, 180},  // pink
    {150, 0, 255},  // violet
    {0, 30, 255},   // blue
    {0, 210, 255},  // sky blue
    {0, 255, 120},  // spring green
    {60, 255, 0},   // green
    {255, 210, 0},  // yellow
    {255, 30, 0},   // red-orange
}};

}  // namespace tk

namespace tk {

struct SharedState;

// The colour of a stored index; false (and out untouched) for anything but 0..8.
bool pawnColour(double index, Color& out);

// kleur_dopjes: the colour of the seat's index (kleur1 .. kleur6) becomes the seat's
// pawn colour (kl1 .. kl6) and the picker's colour. An index outside 0..8 sets neither.
bool kleur_dopjes(SharedState& s, int seat, Color& pickerColour);

// No two seats share a cap. Whether another of seats 1..seats holds colour `index`.
bool colourHeldByOther(const SharedState& s, int seat, int index, int seats);
// The colour `from` stepped by step (+1 or -1) round the table, over every colour another
// of seats 1..seats holds; `from` itself when all others are held.
int nextFreeColour(const SharedState& s, int seat, int from, int step, int seats);
// Seats 1..seats in order: a seat whose colour an earlier one holds takes the next free
// colour. A seat whose index is no colour (a hand-edited file) is left alone.
void mendSeatColours(SharedState& s, int seats);

}  // namespace tk
