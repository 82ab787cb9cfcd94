#pragma once
// Numbers of the game are doubles. These helpers give them the game's meaning:
// equality within a tolerance, "true" above one half, the shown text form, and a safe
// way to turn a stored value into a table index.
#include <string>

namespace tk {

// Large enough that ten additions of 0.1 equal 1.
inline constexpr double kNumberTolerance = 1e-5;

bool nearlyEqual(double a, double b);
bool truthy(double v);
// Whole numbers without decimals, anything else with exactly two after a point.
std::string formatNumber(double v);
// The value as a whole number when it equals one within the tolerance and lies in
// [lo, hi]; NaN, infinities, fractions and out-of-range values give false.
bool wholeIn(double v, int lo, int hi, int& out);

}  // namespace tk
