/*
 * Turns colours into "#rrggbb" text and back, makes them from hue, saturation and value, and
 * reckons how light they are and how far two stand apart. The functions share no state;
 * contrastRatio builds on luminance.
 */
#include "draw/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tk {

std::string toHex(Color c) {
    // Seven characters and the closing null fill the buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

bool fromHex(const std::string& s, Color& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        unsigned n = 0;
        for (int k = 0; k < 2; ++k) {
            const char ch = s[1 + i * 2 + k];
            // The first digit moves up four bits to make room for the second: "1f" gives 1, then
            // 16 | 15 = 31.
            n <<= 4;
            if (ch >= '0' && ch <= '9') n |= static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') n |= static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') n |= static_cast<unsigned>(ch - 'A' + 10);
            else return false;
        }
        v[i] = n;
    }
    // Written only once the six digits have parsed, so a failure leaves out untouched.
    out = Color{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                static_cast<std::uint8_t>(v[2])};
    return true;
}

Color fromHsv(double hue, double saturation, double value) {
    if (!std::isfinite(hue)) hue = 0;
    // fmod keeps the sign of its operand, so a turn is added and taken off again: -51 becomes 204,
    // then h = 4.8, which is sector 4 with f = 0.8.
    const double h = std::fmod(std::fmod(hue, 255.0) + 255.0, 255.0) / 255.0 * 6.0;
    const double s = std::clamp(saturation, 0.0, 255.0) / 255.0, v = std::clamp(value, 0.0, 255.0) / 255.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    auto byte = [](double c) { return static_cast<std::uint8_t>(std::lround(c * 255)); };
    return Color{byte(r), byte(g), byte(b)};
}

double luminance(Color c) {
    auto lin = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrastRatio(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter one goes on top, so the order of arguments does not matter; white on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tk
