/*
 * Turns the colour index a seat stores into a pawn colour and keeps seats from sharing one. The
 * index is read as a double, so it must prove whole and in range before it picks from the table.
 * Mending goes up the seats, so each one is judged against seats already settled.
 */
#include "state/pawn_colours.h"

#include <algorithm>

#include "engine/numbers.h"
#include "state/shared_state.h"

namespace tk {

bool pawnColour(double index, Color& out) {
    int i = 0;
    if (!wholeIn(index, 0, static_cast<int>(kPawnColours.size()) - 1, i)) return false;
    out = kPawnColours[static_cast<std::size_t>(i)];
    return true;
}

bool kleur_dopjes(SharedState& s, int seat, Color& pickerColour) {
    if (!asSeat(seat)) return false;
    Color c;
    if (!pawnColour(s.kleur[seat], c)) return false;
    pickerColour = c;
    s.kl[seat] = c;
    return true;
}

bool colourHeldByOther(const SharedState& s, int seat, int index, int seats) {
    for (int other = 1; other <= std::min(seats, kSeats); ++other)
        if (other != seat && nearlyEqual(s.kleur[other], index)) return true;
    return false;
}

int nextFreeColour(const SharedState& s, int seat, int from, int step, int seats) {
    const int n = static_cast<int>(kPawnColours.size());
    int index = from;
    for (int tries = 0; tries < n; ++tries) {
        // The added n keeps a step down in range: from 0 by -1, -1 % 9 is -1, and adding 9 gives
        // 8.
        index = ((index + step) % n + n) % n;
        if (!colourHeldByOther(s, seat, index, seats)) return index;
    }
    return from;
}

void mendSeatColours(SharedState& s, int seats) {
    const int last = std::min(seats, kSeats);
    for (int seat = 2; seat <= last; ++seat) {
        int index = 0;
        if (!wholeIn(s.kleur[seat], 0, static_cast<int>(kPawnColours.size()) - 1, index)) continue;
        bool earlier = false;
        for (int before = 1; before < seat; ++before) earlier = earlier || nearlyEqual(s.kleur[before], index);
        // Later seats count as holders too: colours 2, 2, 3 become 2, 4, 3.
        if (earlier) s.kleur[seat] = nextFreeColour(s, seat, index, +1, last);
    }
}

}  // namespace tk
