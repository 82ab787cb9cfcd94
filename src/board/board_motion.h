#pragma once
// How the board's pieces move between the frames of the game: a cap on its way along the
// cells it walked, the die tumbling after a throw, the waiting die's beat. The board's
// presentation (board_look.h) watches the board and fills this in; the die and the pawns
// read it while they draw. It lives outside the game's state, as the presentation does.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "look/card_show.h"
#include "state/shared_state.h"

namespace tk {

class BoardMotion : public TableLook {
public:
    static constexpr int kHopFrames = 3;  // frames a pawn takes for one cell
    // The face tumbles this many frames after a throw; its picture, its landing sound
    // and the die's guard against a double tap all go by it.
    static constexpr int kTumbleFrames = 10;
    static constexpr int kPulseFrames = 36;  // one beat of the waiting die

    // Whether the die has stopped tumbling and shows its face still.
    bool dieSettled(std::int64_t now) const { return now - throwFrame_ >= kTumbleFrames; }
    // The waiting die's gentle beat: a factor on its size.
    static double pulse(std::int64_t now);

    // Where the cap of a seat standing on (x, y) is drawn now: on its way along the cells
    // it walked, or on its cell.
    struct PawnPlace {
        double x, y;
        bool hopping;
    };
    PawnPlace pawnPlace(int seat, double x, double y, std::int64_t now) const;
    // The die's tumble now: a turn in degrees and a lift in layout pixels.
    struct Tumble {
        double angle = 0, lift = 0;
    };
    Tumble dieTumble(std::int64_t now) const;

protected:
    struct Hop {
        std::vector<std::pair<double, double>> cells;  // from the cell left to the cell reached
        std::int64_t start = 0;
    };
    std::array<Hop, kSeats + 1> hops_{};
    std::int64_t throwFrame_ = -1000;
    bool calm_ = false;  // reduced motion, as last seen
};

}  // namespace tk
