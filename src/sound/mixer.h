#pragma once
// Mixes the effects that are playing into the output a sound device asks for. Each
// effect starts at the next block and plays once; every voice is summed at kMixGain, so
// the most the game starts in one frame stays below full scale (tested), and a sample
// beyond it is clamped and counted. The mixer itself takes no lock: a front end calls
// it from its audio thread and guards play and stopAll with the device's own lock.
#include <array>
#include <cstdint>
#include <vector>

#include "sound/cue_list.h"

namespace tk {

inline constexpr float kMixGain = 0.32f;

// The samples a mixer starts for each cue: mono, at synth::kSampleRate, empty for a cue
// that makes no sound (cues/sound_effects.h renders the game's).
class SampleBank {
public:
    virtual ~SampleBank() = default;
    virtual const std::vector<float>& samples(CueId cue) const = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 16;

    explicit Mixer(const SampleBank& bank) : bank_(bank) {}
    // Starts the cue's effect; with every voice busy, the oldest makes way.
    void play(CueId cue);
    // Silence at once.
    void stopAll();
    // The players' volume, a factor 0..1 on the amplitude of everything mixed from now on.
    void setVolume(float gain) { volume_ = gain; }
    bool playing() const;
    // Fills out with count samples, mono.
    void mix(float* out, int count);
    void mix(std::int16_t* out, int count);
    // Samples that went beyond full scale and were clamped, since the start.
    std::uint64_t clipped() const { return clipped_; }

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t pos = 0;
        std::uint64_t started = 0;
    };
    std::array<Voice, kVoices> voices_{};
    const SampleBank& bank_;
    std::uint64_t starts_ = 0;
    std::uint64_t clipped_ = 0;
    float volume_ = 1;
};

}  // namespace tk
