#pragma once
// The desktop's sound: SDL's own audio device, opened at start, fed by the core's mixer
// (sound/mixer.h) from SDL's audio thread. After each logic frame the game's cues are
// started while the stored sound toggle is on; switched off, every sound stops at once.
// No sound device (a server, CI) means silence and one line on stderr, never a failed
// start. While the window is minimised the device is paused and nothing plays.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>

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

    // Plays this frame's cues, or cuts every sound when the game's sound is off.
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
};

}  // namespace tk
