#include "state/pawn_colours.h"

#include "platform/numbers.h"

namespace tk {

bool pawnColour(double index, Color& out) {
    int i = 0;
    if (!wholeIn(index, 0, static_cast<int>(kPawnColours.size()) - 1, i)) return false;
    out = kPawnColours[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace tk
