#pragma once
// Walk the line's slip: the score falls each frame the finger is off the line, so a
// fall after a frame without one is the moment the finger slipped off. Watched from
// frame to frame, outside the game's state, like the board's sounds (board_sounds.h).
#include <cstdint>

#include "engine/world.h"

namespace tk {

class WalkSounds {
public:
    // Adds this frame's slip to world.cues().
    void observe(World& world);

private:
    std::int64_t lastFrame_ = -1;
    int markerId_ = -1;
    double lastScore_ = 0;
    bool fellLast_ = true;
};

}  // namespace tk
