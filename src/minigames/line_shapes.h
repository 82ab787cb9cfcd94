#pragma once
// The three walk-the-line paths. Each is one list of points, in layout pixels relative
// to the line's position, with its half width: the same data is drawn and is the
// overlap shape, so what the player sees is exactly what counts.
#include "draw/shape.h"

namespace tk {

inline constexpr int kLineCount = 3;
// Half the width of the band a marker must stay on.
inline constexpr double kLineHalfWidth = 38;

// Path 1 to 3 (a gentle wave, a zigzag, a double spiral); a number outside that range
// gives the nearest one. Every path starts at the left and ends where the end block
// stands (lineEnd()).
const ThickPolyline& linePath(int which);
// Where every path ends, relative to the line's position.
Point lineEnd();

}  // namespace tk
