#pragma once
// The nine pawn colours: full saturation and value, hues on a 0..255 scale running down
// from 255 in steps of 30 to 75, then 35, then 5.
#include <array>

#include "platform/color.h"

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

// The colour of a stored index; false (and out untouched) for anything but 0..8.
bool pawnColour(double index, Color& out);

}  // namespace tk
