#pragma once
// When a frame's cues are heard and felt, alike on every front end. After each logic
// frame a front end asks for the frame's orders and carries them out with its own calls
// (SDL's audio device, Web Audio, navigator.vibrate). A cue with an effect plays while
// the stored sound toggle is on and the game can be heard (the window not minimised);
// the frame the sound goes off or out of hearing, every sound stops at once. The volume
// is sent when the slider moved. A cue with a vibration pattern buzzes while the
// vibration toggle is on and the game is in view, also with the sound off.
#include <array>
#include <cstddef>
#include <span>

#include "cues/sound_cues.h"

namespace tk {

class Game;

struct CueOrders {
    bool silence = false;        // stop every sound now
    bool volumeChanged = false;  // play at volume from now on
    float volume = 1;
    CueList play;                // the effects to start, in the cues' order
    std::array<std::span<const int>, kCueCount> buzzes{};  // vibration patterns, in order
    std::size_t buzzCount = 0;
    std::span<const std::span<const int>> buzz() const { return {buzzes.data(), buzzCount}; }
};

class CuePolicy {
public:
    // The orders for the frame that just ran. heard: false while the window is minimised
    // (or the page hidden, where the front end knows it here).
    const CueOrders& afterFrame(Game& game, bool heard = true);

private:
    CueOrders orders_;
    bool playing_ = false;  // sound was on and heard after the frame before
    float volume_ = -1;     // the volume sent last; none yet
};

}  // namespace tk
