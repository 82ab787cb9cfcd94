#pragma once
// The program's one random source. Its own generator and its own uniform draws, so the
// same seed gives the same game on every compiler and standard library (replays and
// tests rely on it).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tk {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // A whole number from lo to hi, both included, every value equally likely.
    int intIn(int lo, int hi);
    // A real number in [0, bound).
    double realBelow(double bound);
    // One of the listed values, each equally likely.
    template <typename T>
    T pick(std::initializer_list<T> values) {
        return *(values.begin() + intIn(0, static_cast<int>(values.size()) - 1));
    }

    std::uint64_t next();

    // The generator's whole state, so a saved game goes on drawing as it would have.
    using State = std::array<std::uint64_t, 4>;
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    // False (and nothing changed) for the all-zero state, from which it never leaves.
    bool setState(const State& st);

private:
    std::uint64_t s_[4] = {};
};

}  // namespace tk
