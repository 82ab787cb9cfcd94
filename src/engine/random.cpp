/*
 * Produces the random numbers and turns them into uniform draws. reseed spreads one seed over the
 * four state words, and next mixes them and moves them on. intIn and realBelow draw through next,
 * so the order and number of calls are part of what a seed reproduces.
 */
#include "engine/random.h"

#include <cmath>

namespace tk {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix advances seed through its reference, so the four words differ and even seed 0 does
    // not give the all-zero state.
    for (auto& s : s_) s = splitmix(seed);
}

bool Random::setState(const State& st) {
    if (st[0] == 0 && st[1] == 0 && st[2] == 0 && st[3] == 0) return false;
    for (std::size_t i = 0; i < 4; ++i) s_[i] = st[i];
    return true;
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::intIn(int lo, int hi) {
    // An empty or single-value range uses up no draw.
    if (hi <= lo) return lo;
    // Worked out in 64 bits, as hi - lo can overflow an int; the full int range gives 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t v;
    // limit is a multiple of span. For a span of 10, the six highest 64-bit values are drawn
    // again.
    do v = next(); while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(v % span));
}

double Random::realBelow(double bound) {
    // Written as a negation so that NaN is caught too.
    if (!(bound > 0) || !std::isfinite(bound)) return 0.0;
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
    const double v = unit * bound;
    // The product can round up to bound itself; the next lower double keeps the range half open.
    return v < bound ? v : std::nextafter(bound, 0.0);
}

}  // namespace tk
