#pragma once
// Writes the input of a game, frame by frame, as a script for tapkeizer-script, so any
// simulated game can be replayed and looked at: pointer lines for the frames that have
// input, "frames N" for the frames in between.
#include <cstdint>
#include <string>

#include "engine/input.h"

namespace tk::sim {

class InputRecorder {
public:
    void clear();
    // One frame's input. Only the pointer is recorded: the bot uses nothing else.
    void add(const FrameInput& input);
    // The script of every frame added so far.
    std::string script() const;
    std::int64_t frames() const { return frames_; }

private:
    std::string text_;
    int framesPending_ = 0;  // frames not yet written out; the first holds the last input
    std::int64_t frames_ = 0;
};

}  // namespace tk::sim
