/*
 * Turns a frame number into drawing offsets for caps and the die, reading the hops and throw frame
 * that the derived look records; with no motion under way, each falls back to its resting place.
 */
#include "board/board_motion.h"

#include <cmath>

namespace tk {

double BoardMotion::pulse(std::int64_t now) {
    return 1 + 0.05 * std::sin(2 * M_PI * static_cast<double>(now % kPulseFrames) / kPulseFrames);
}

BoardMotion::PawnPlace BoardMotion::pawnPlace(int pawnSeat, double x, double y, std::int64_t now) const {
    const int seat = asSeat(pawnSeat);
    if (!seat) return {x, y, false};
    const Hop& hop = hops_[static_cast<std::size_t>(seat)];
    if (hop.cells.size() < 2) return {x, y, false};
    const std::int64_t t = now - hop.start;
    const std::int64_t total = static_cast<std::int64_t>(hop.cells.size() - 1) * kHopFrames;
    // Keeps i + 1 inside the cells: four cells make 9 frames, so t is at most 8 and i at most 2.
    if (t < 0 || t >= total) return {x, y, false};
    // At t = 7, i is 2 and f is 1/3: a third of the way from cells[2] to cells[3].
    const auto i = static_cast<std::size_t>(t / kHopFrames);
    const double f = static_cast<double>(t % kHopFrames) / kHopFrames;
    const auto [x0, y0] = hop.cells[i];
    const auto [x1, y1] = hop.cells[i + 1];
    // With reduced motion the cap slides from cell to cell without its hop.
    const double lift = calm_ ? 0 : 26 * std::sin(M_PI * f);
    return {x0 + (x1 - x0) * f, y0 + (y1 - y0) * f - lift, true};
}

BoardMotion::Tumble BoardMotion::dieTumble(std::int64_t now) const {
    const std::int64_t t = now - throwFrame_;
    if (calm_ || t < 0 || t >= kTumbleFrames) return {};
    // Falls from 1 to 0.1 on the last tumbling frame, so the die comes to rest without a visible
    // jump.
    const double fade = 1 - static_cast<double>(t) / kTumbleFrames;
    const double td = static_cast<double>(t);
    return {32 * std::sin(td * 1.2 + 0.8) * fade, 40 * std::fabs(std::sin(td * 0.6 + 0.5)) * fade};
}

}  // namespace tk
