#pragma once
// The desktop's sound: SDL's own audio device, opened at start, fed by the core's mixer
// (sound/mixer.h) from SDL's audio thread. After each logic frame it carries out the
// core's orders (game/cue_policy.h): which cues start, when every sound stops, the volume.
// No sound device (a server, CI) means silence and one line on stderr, never a failed
// start. While the window is minimised the device is paused and nothing plays.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>

#include "game/cue_policy.h"
#include "sound/mixer.h"
#include "cues/sound_effects.h"

namespace tk {

class Game;

class SdlSound {
public:
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Plays this frame's cues, or cuts every sound when the game's sound went off.
    void afterFrame(Game& game);
    // A minimised window is silent until it shows again.
    void setMinimised(bool minimised);
    bool open() const { return device_ != 0; }

private:
    static void fill(void* self, Uint8* stream, int bytes);

    // The effects are rendered on a thread of their own while the window opens; cues
    // before they are ready pass unheard.
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<Mixer> mixer_;
    std::thread rendering_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> closing_{false};  // a program that ends at once does not wait for them
    SDL_AudioDeviceID device_ = 0;
    bool minimised_ = false;
    CuePolicy policy_;  // from the first frame the effects are ready
};

}  // namespace tk
