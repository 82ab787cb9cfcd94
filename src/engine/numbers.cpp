/*
 * Compares, prints and converts the game's doubles, with one tolerance deciding what counts as
 * whole.
 */
#include "engine/numbers.h"

#include <cmath>
#include <cstdio>

namespace tk {

// False when either side is NaN, and also for two equal infinities, since their difference is NaN.
bool nearlyEqual(double a, double b) { return std::fabs(a - b) <= kNumberTolerance; }

bool truthy(double v) { return v > 0.5; }

std::string formatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    const double r = std::round(v);
    char buf[400];
    if (nearlyEqual(v, r)) {
        // A value such as -0.000001 rounds to negative zero, which would print as "-0".
        std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

bool wholeIn(double v, int lo, int hi, int& out) {
    if (!std::isfinite(v)) return false;
    const double r = std::round(v);
    // The range is checked while r is still a double, because casting one that does not fit an int
    // is undefined.
    if (!nearlyEqual(v, r) || r < lo || r > hi) return false;
    out = static_cast<int>(r);
    return true;
}

}  // namespace tk
