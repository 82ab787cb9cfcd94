/*
 * Tells border cells from inner ones and walks the border, with column, row and heading carried
 * from step to step.
 */
#include "board/ring.h"

namespace tk::ring {

bool onRing(int column, int row) {
    const bool inside = column >= 0 && column <= 9 && row >= 0 && row <= 9;
    return inside && (column == 0 || column == 9 || row == 0 || row == 9);
}

void step(int& column, int& row, int& dir) {
    switch (dir) {
        case right:
            ++column;
            // The turn comes on arrival: (8, 9) heading right becomes (9, 9) already heading up.
            if (column == 9) dir = up;
            break;
        case up:
            --row;
            if (row == 0) dir = left;
            break;
        case left:
            --column;
            if (column == 0) dir = down;
            break;
        case down:
            ++row;
            if (row == 9) dir = right;
            break;
        default:
            break;
    }
}

}  // namespace tk::ring
