/*
 * Opens an SDL audio device that pulls mono 16-bit samples through fill(), and passes it the cues
 * each game frame orders. The constructor starts a thread that builds the sound bank and mixer;
 * until they are in place fill() writes silence and afterFrame() returns early. The mixer is
 * shared with SDL's audio thread, so the other threads touch it only under the device lock.
 */
#include "sdl_sound.h"

#include <cstdio>
#include <cstring>

#include "cues/sound_cues.h"
#include "game/game.h"

namespace tk {

SdlSound::SdlSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tapkeizer: no sound (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = synth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlSound::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "tapkeizer: no sound (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rendering_ = std::thread([this] {
        auto bank = std::make_unique<SoundBank>(&closing_);
        auto mixer = std::make_unique<Mixer>(*bank);
        // The lock keeps fill() from seeing mixer_ half assigned. ready_ is set last, so
        // afterFrame() finds both pointers in place.
        SDL_LockAudioDevice(device_);
        bank_ = std::move(bank);
        mixer_ = std::move(mixer);
        SDL_UnlockAudioDevice(device_);
        ready_ = true;
    });
    SDL_PauseAudioDevice(device_, 0);
}

SdlSound::~SdlSound() {
    closing_ = true;
    // Joined before the device closes, because the thread locks that device; closing in turn ends
    // the callbacks before mixer_ is destroyed.
    if (rendering_.joinable()) rendering_.join();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::fill(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<SdlSound*>(self);
    // Two bytes a sample: 2048 bytes are 1024 samples.
    const int count = bytes / 2;
    if (!sound->mixer_) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    sound->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), count);
}

void SdlSound::afterFrame(Game& game) {
    if (device_ == 0 || !ready_) return;
    const CueOrders& orders = policy_.afterFrame(game, !minimised_);
    SDL_LockAudioDevice(device_);
    if (orders.volumeChanged) mixer_->setVolume(orders.volume);
    if (orders.silence) mixer_->stopAll();
    for (Cue cue : orders.play) mixer_->play(cue);
    SDL_UnlockAudioDevice(device_);
}

void SdlSound::setMinimised(bool minimised) {
    if (device_ == 0 || minimised == minimised_) return;
    minimised_ = minimised;
    if (minimised && ready_) {
        SDL_LockAudioDevice(device_);
        mixer_->stopAll();
        SDL_UnlockAudioDevice(device_);
    }
    SDL_PauseAudioDevice(device_, minimised ? 1 : 0);
}

}  // namespace tk
