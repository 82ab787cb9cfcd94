#pragma once
// The game's sound effects, one for each cue that sounds, made by the synthesiser
// (sound/synth.h) from the recipes in sound_effects.cpp: a wooden die in a cup, a
// coin's clink, a glug of beer, a brass fanfare. Every effect is mono at
// synth::kSampleRate, at most 1.5 s long (the fanfare 4 s), its loudness (RMS) at
// kEffectRmsDb and no peak above kEffectCeilingDb.
#include <array>
#include <atomic>
#include <vector>

#include "cues/sound_cues.h"
#include "sound/mixer.h"
#include "sound/synth.h"

namespace tk {

inline constexpr double kEffectRmsDb = -19;
inline constexpr double kEffectCeilingDb = -1.2;

// The effect of one cue, rendered afresh; empty for a cue that makes no sound.
std::vector<float> renderEffect(Cue cue);

// One effect rendered a piece at a time (a stroke of its recipe, or a round of its
// finish: each some milliseconds at most), for a front end that must not hold its
// thread for the whole effect. The samples are renderEffect's, to the last bit.
class EffectRender {
public:
    explicit EffectRender(Cue cue);  // writes the recipe down; nothing computed yet
    // Computes the next piece; false once the effect is whole.
    bool step();
    bool done() const { return buffer_.done(); }
    // The effect (the pieces left computed first).
    std::vector<float> take();

private:
    synth::Buffer buffer_;
};

// Every effect, rendered once: a front end keeps one for the whole run, and its mixer
// plays from it.
class SoundBank final : public SampleBank {
public:
    // Renders every effect (some 0.1 s of work). A program that may close first passes
    // stop: it is looked at between effects, and once set the rest stay empty.
    explicit SoundBank(const std::atomic<bool>* stop = nullptr);
    const std::vector<float>& effect(Cue cue) const { return effects_[static_cast<std::size_t>(cue)]; }
    // A number beyond the last cue has no effect.
    const std::vector<float>& samples(CueId cue) const override {
        static const std::vector<float> none;
        return cue.value < kCueCount ? effects_[cue.value] : none;
    }

private:
    std::array<std::vector<float>, kCueCount> effects_;
};

}  // namespace tk
