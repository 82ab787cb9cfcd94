/*
 * Converts colours to and from the form #rrggbb; toHex writes lower-case digits, fromHex takes
 * either case.
 */
#include "platform/color.h"

#include <cstdio>

namespace tk {

std::string toHex(Color c) {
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
            // The pairs start at 1, 3 and 5. In "#ff8000" the second pair is '8' and '0', giving 8
            // * 16 + 0 = 128.
            const char ch = s[1 + i * 2 + k];
            n <<= 4;
            if (ch >= '0' && ch <= '9') n |= static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') n |= static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') n |= static_cast<unsigned>(ch - 'A' + 10);
            else return false;
        }
        v[i] = n;
    }
    // Reached only with six valid digits, so a refused string leaves out untouched.
    out = Color{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                static_cast<std::uint8_t>(v[2])};
    return true;
}

}  // namespace tk
