#include "minigames/line_shapes.h"

#include <algorithm>
#include <array>

namespace tk {

namespace {

// The paths are sampled along their curves: a point about every 60 px on straight
// stretches and every 10 degrees of turning in the bends, so the drawn band looks
// smooth. The tightest bends (the zigzag's rounded corners, the S in the spiral's
// middle) have a radius of some 35 px; with the band's half width and the marker's
// radius a finger may stray 52 px from the middle, so it can cut across any bend and
// a steady finger never has to turn sharply. Stretches of a path that are not
// neighbours keep 150 px or more between them, so the bands never merge and no
// shortcut opens. All stay within x 200..1720 and y 240..880 on the screen (the line
// stands at its centre): clear of the title at the top, of the score at the top right
// and of the car at the bottom right.

// A gentle wave: one and a half periods of a sine that climbs towards the end block.
const ThickPolyline kWave{
    {{-760, 20}, {-717, -22}, {-673, -63}, {-625, -99}, {-579, -123}, {-545, -134}, {-517, -137},
     {-489, -135}, {-458, -127}, {-422, -109}, {-370, -72}, {-326, -31}, {-285, 12}, {-244, 57},
     {-204, 101}, {-161, 143}, {-116, 182}, {-68, 212}, {-34, 224}, {-3, 230}, {25, 229}, {56, 223},
     {93, 207}, {144, 175}, {189, 136}, {233, 94}, {275, 52}, {318, 10}, {364, -29}, {418, -63},
     {455, -78}, {487, -83}, {515, -83}, {546, -76}, {579, -62}, {627, -32}, {672, 7}, {714, 50},
     {755, 94}, {760, 100}},
    kLineHalfWidth};

// A zigzag: five legs at about 55 degrees with rounded corners (fillets of 70 px), then
// a short leg up into the end block.
const ThickPolyline kZigzag{
    {{-760, -140}, {-722, -89}, {-683, -38}, {-645, 14}, {-606, 65}, {-568, 116}, {-530, 162},
     {-514, 174}, {-503, 178}, {-495, 180}, {-487, 180}, {-479, 178}, {-468, 173}, {-459, 166},
     {-445, 152}, {-408, 99}, {-373, 46}, {-337, -7}, {-301, -60}, {-264, -112}, {-253, -123},
     {-239, -132}, {-228, -136}, {-220, -137}, {-216, -137}, {-208, -135}, {-197, -130}, {-188, -123},
     {-174, -109}, {-137, -57}, {-101, -4}, {-65, 49}, {-30, 102}, {8, 154}, {23, 167}, {33, 173},
     {44, 177}, {52, 177}, {60, 176}, {68, 173}, {81, 164}, {96, 150}, {132, 98}, {168, 45}, {204, -8},
     {240, -61}, {277, -113}, {288, -124}, {301, -133}, {313, -137}, {321, -138}, {328, -137},
     {336, -135}, {347, -129}, {359, -119}, {379, -94}, {416, -42}, {452, 11}, {489, 63}, {525, 116},
     {553, 150}, {562, 157}, {573, 162}, {585, 165}, {597, 165}, {612, 162}, {672, 137}, {731, 112},
     {760, 100}},
    kLineHalfWidth};

// A double spiral: in along one arm of an Archimedean spiral (165 px between the arms),
// through an S at the middle and out along the other arm, which runs between the turns
// of the first; the ends join the start at the left and the end block at the right.
const ThickPolyline kSpiral{
    {{-760, 280}, {-696, 278}, {-633, 270}, {-583, 256}, {-554, 242}, {-532, 225}, {-516, 207},
     {-502, 182}, {-490, 149}, {-480, 86}, {-478, 22}, {-474, -2}, {-457, -64}, {-430, -121},
     {-393, -174}, {-348, -219}, {-296, -256}, {-241, -280}, {-183, -295}, {-123, -299}, {-68, -293},
     {-14, -276}, {32, -253}, {73, -221}, {105, -185}, {131, -145}, {148, -100}, {157, -57}, {157, -13},
     {150, 30}, {136, 67}, {115, 102}, {91, 128}, {63, 150}, {35, 165}, {4, 175}, {-27, 178}, {-55, 176},
     {-82, 169}, {-108, 157}, {-120, 147}, {-127, 138}, {-131, 131}, {-133, 123}, {-133, 115},
     {-131, 103}, {-126, 88}, {-110, 60}, {-72, 9}, {-36, -44}, {-29, -62}, {-27, -74}, {-28, -86},
     {-30, -94}, {-34, -101}, {-42, -110}, {-55, -119}, {-77, -129}, {-104, -136}, {-132, -138},
     {-164, -135}, {-194, -125}, {-226, -109}, {-254, -86}, {-277, -59}, {-297, -24}, {-311, 13},
     {-318, 57}, {-316, 101}, {-307, 143}, {-289, 188}, {-263, 228}, {-230, 263}, {-189, 294},
     {-143, 318}, {-89, 333}, {-33, 339}, {26, 335}, {84, 319}, {139, 294}, {191, 257}, {235, 211},
     {271, 159}, {298, 100}, {315, 39}, {318, 7}, {321, -21}, {328, -39}, {335, -49}, {341, -54},
     {348, -58}, {356, -60}, {368, -60}, {384, -58}, {414, -48}, {471, -18}, {526, 13}, {582, 44},
     {640, 72}, {701, 92}, {744, 99}, {760, 100}},
    kLineHalfWidth};

}  // namespace

const ThickPolyline& linePath(int which) {
    static const std::array<const ThickPolyline*, kLineCount> paths{&kWave, &kZigzag, &kSpiral};
    return *paths[static_cast<std::size_t>(std::clamp(which, 1, kLineCount) - 1)];
}

Point lineEnd() { return {760, 100}; }

}  // namespace tk
