/*
 * Sums the playing effects into blocks of samples. Starting a cue fills a voice, each mix moves
 * the busy voices on, and a voice at its end is freed. Voices only point at the bank's samples,
 * which must stay in place and unchanged meanwhile.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace tk {

void Mixer::play(CueId cue) {
    const std::vector<float>& s = bank_.samples(cue);
    if (s.empty()) return;
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.samples) {
            slot = &v;
            break;
        }
        // With all 16 busy the lowest start number loses its place: a 17th effect cuts off the
        // 1st.
        if (v.started < slot->started) slot = &v;
    }
    *slot = {&s, 0, ++starts_};
}

void Mixer::stopAll() { voices_ = {}; }

bool Mixer::playing() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; });
}

void Mixer::mix(float* out, int count) {
    const auto n = static_cast<std::size_t>(std::max(0, count));
    std::fill(out, out + n, 0.0f);
    const float gain = kMixGain * volume_;
    for (Voice& v : voices_) {
        if (!v.samples) continue;
        // The subtraction cannot wrap, as a finished voice is cleared at once: 700 samples give
        // 512, then 188.
        const std::size_t take = std::min(n, v.samples->size() - v.pos);
        const float* src = v.samples->data() + v.pos;
        for (std::size_t i = 0; i < take; ++i) out[i] += src[i] * gain;
        v.pos += take;
        if (v.pos >= v.samples->size()) v = {};
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::fabs(out[i]) > 1.0f) {
            ++clipped_;
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }
}

void Mixer::mix(std::int16_t* out, int count) {
    // In blocks on the stack: the audio thread allocates nothing.
    float block[512];
    while (count > 0) {
        const int n = std::min(count, 512);
        mix(block, n);
        // The float mix has clamped to -1..1, so the product fits 16 bits.
        for (int i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::lround(block[i] * 32767.0f));
        out += n;
        count -= n;
    }
}

}  // namespace tk
