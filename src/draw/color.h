#pragma once
#include <cstdint>
#include <string>

namespace tk {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color white{255, 255, 255};
inline constexpr Color black{0, 0, 0};
inline constexpr Color green{0, 255, 0};
inline constexpr Color blue{0, 0, 255};
inline constexpr Color red{255, 0, 0};
inline constexpr Color darkGreen{0, 128, 0};
inline constexpr Color darkGrey{64, 64, 64};
}  // namespace colors

// "#rrggbb", the form colours take in snapshots and dumps.
std::string toHex(Color c);
bool fromHex(const std::string& s, Color& out);

// The standard HSV to RGB conversion, every part on a 0..255 scale (255 is a full turn
// of hue); a hue outside it is taken around the circle.
Color fromHsv(double hue, double saturation, double value);

// The relative luminance of a colour (0 black .. 1 white) and the contrast ratio of two
// (1 .. 21), as readability guidelines reckon them.
double luminance(Color c);
double contrastRatio(Color a, Color b);

}  // namespace tk
