/*
 * Turns a seat's stored colour index into an entry of the colour table, and changes the pawn and
 * the picker only after the index has proved valid.
 */
#include "state/pawn_colours.h"

#include "platform/numbers.h"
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

}  // namespace tk
