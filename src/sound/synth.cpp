/*
 * Renders sound effects as a queue of deferred strokes on one mono sample buffer. Methods such as
 * strike and brass work out the start index at once and push a closure; step() runs the closures
 * one by one, and they add into the samples in place. finishLater queues the trimming, loudness
 * and limiting steps, which can shorten the buffer, so strokes must be written before it. finish()
 * does all that remains and hands the samples over.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tk::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSampleRate;

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// A saw without the harshest aliasing: the jump at the wrap is smoothed (PolyBLEP).
double saw(double phase, double step) {
    // Phase runs from 0 to 1, and step is its advance in one sample. Within one step of the wrap
    // the correction bends both ends to meet at 0 instead of jumping from 1 to -1.
    double v = 2 * phase - 1;
    if (phase < step) {
        const double t = phase / step;
        v -= t + t - t * t - 1;
    } else if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        v -= t * t + t + t + 1;
    }
    return v;
}

}  // namespace

// A state of 0 would stay 0 for good; the constructor replaces a zero seed, and these shifts never
// bring a nonzero state to 0.
float Noise::white() {
    // xorshift32
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(static_cast<double>(s_) / 2147483648.0 - 1.0);
}

double Noise::between(double lo, double hi) { return lo + (hi - lo) * (white() * 0.5 + 0.5); }

// --- filters ---

namespace {
struct Coeffs {
    double b0, b1, b2, a1, a2;
};
// The corner is held between 10 Hz and 21600 Hz, 0.45 of the sample rate. Dividing by a0 here
// spares step() a division for each sample.
Coeffs lowpassCoeffs(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
Coeffs highpassCoeffs(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}
// Band-pass with a peak gain of 1 at the centre.
Coeffs bandpassCoeffs(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    return {alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0};
}
}  // namespace

Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    f.setLowpass(hz, q);
    return f;
}

Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    const Coeffs c = highpassCoeffs(hz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    f.setBandpass(hz, q);
    return f;
}

void Biquad::setLowpass(double hz, double q) {
    const Coeffs c = lowpassCoeffs(hz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

void Biquad::setBandpass(double hz, double q) {
    const Coeffs c = bandpassCoeffs(hz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

float Biquad::step(float in) {
    const double x = in;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

void Noise::skip(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) white();
}

// --- strokes ---

Buffer::Buffer(double seconds) : s_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate), 0.0f) {}

// The result lies between 0 and the buffer's size, so size minus index cannot wrap below zero. A
// stroke that starts past the end gets length 0 and adds nothing.
std::size_t Buffer::index(double seconds) const {
    return static_cast<std::size_t>(std::clamp(seconds * kRate, 0.0, static_cast<double>(s_.size())));
}

void Buffer::add(std::function<void(std::vector<float>&)> stroke) { work_.push_back(std::move(stroke)); }

bool Buffer::step() {
    if (done()) return false;
    // Taken out first: a finished step's captures are let go at once.
    auto stroke = std::move(work_[next_++]);
    stroke(s_);
    if (done()) {
        work_.clear();
        next_ = 0;
    }
    return !done();
}

void Buffer::strike(double at, std::initializer_list<Mode> list, double gain, double pitch) {
    const std::size_t from = index(at);
    // The list is copied into a vector because an initializer_list's array is gone by the time the
    // step runs.
    add([from, modes = std::vector<Mode>(list), gain, pitch](std::vector<float>& s) {
        for (const Mode& m : modes) {
            const double hz = m.hz * pitch;
            // Above half the sample rate a partial would fold back as a false tone, so the highest
            // are dropped: a mallet at 2200 Hz loses its partial at 21780 Hz.
            if (hz >= kRate * 0.45) continue;
            // After seven decay times the ring is down to e^-7, about 0.0009 or -61 dB, so the
            // rest is not computed.
            const std::size_t len = std::min(s.size() - from, static_cast<std::size_t>(m.decay * 7 * kRate));
            // A phasor turned a step each sample, shrinking as the mode rings out.
            const double fall = std::exp(-1.0 / (m.decay * kRate)), w = kTwoPi * hz / kRate;
            // Turning (re, im) by a fixed angle saves calling sin and exp for each sample. im
            // starts at 0, so the tone begins without a click.
            const double c = std::cos(w) * fall, sn = std::sin(w) * fall;
            double re = gain * m.amp, im = 0;
            const double onsetSamples = 0.001 * kRate;
            for (std::size_t i = 0; i < len; ++i) {
                const double onset = std::min(1.0, static_cast<double>(i) / onsetSamples);
                s[from + i] += static_cast<float>(im * onset);
                const double r = re * c - im * sn;
                im = re * sn + im * c;
                re = r;
            }
        }
    });
}

void Buffer::noiseBurst(double at, double attack, double decay, double hz, double q, double gain, Noise& noise) {
    const std::size_t from = index(at);
    const std::size_t len = std::min(s_.size() - from, static_cast<std::size_t>((attack + decay * 7) * kRate));
    // The copy keeps this stroke's place in the noise while the shared source moves on by len, one
    // draw for each sample. The skip needs len now, so it is not left to the closure.
    Noise own = noise;
    noise.skip(len);
    add([=](std::vector<float>& s) mutable {
        Biquad band = Biquad::bandpass(hz, q);
        // An attack of at least one sample avoids dividing by zero: with attack 0 the first sample
        // is silent and the second is at full level.
        const double a = std::max(1.0, attack * kRate);
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i);
            const double env = t < a ? t / a : std::exp(-(t - a) / (decay * kRate));
            s[from + i] += static_cast<float>(gain * env) * band.step(own.white());
        }
    });
}

void Buffer::bubble(double at, double hz, double rise, double decay, double gain) {
    const std::size_t from = index(at);
    add([=](std::vector<float>& s) {
        const std::size_t len = std::min(s.size() - from, static_cast<std::size_t>(decay * 6 * kRate));
        double phase = 0;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = hz * (1 + rise * t);
            // The phase is summed step by step because the pitch moves; with hz 400 and rise 2 the
            // tone has reached 480 Hz after 0.1 s.
            phase += kTwoPi * f / kRate;
            const double onset = std::min(1.0, t / 0.004);
            s[from + i] += static_cast<float>(gain * onset * std::exp(-t / decay) * std::sin(phase));
        }
    });
}

void Buffer::brass(double at, double seconds, double hz, double gain) {
    const std::size_t from = index(at);
    add([=](std::vector<float>& s) {
        const double release = 0.09;
        const std::size_t len = std::min(s.size() - from, static_cast<std::size_t>((seconds + release) * kRate));
        // Its corner is set at sample 0 and then every 32 samples, to save computing coefficients.
        // For a 220 Hz note it opens to about 1650 Hz at the peak and settles at 1320 Hz while the
        // note is held.
        Biquad tone;
        Biquad body = Biquad::lowpass(hz * 9, 0.6);
        const double detune[3] = {0.996, 1.0, 1.0045};
        double phase[3] = {0, 0.33, 0.67};
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Loudness: a quick blat, a small dip, the held note, a short release.
            double env;
            if (t < 0.025) env = t / 0.025;
            else if (t < 0.08) env = 1 - 0.25 * (t - 0.025) / 0.055;
            else if (t < seconds) env = 0.75;
            else env = 0.75 * std::max(0.0, 1 - (t - seconds) / release);
            // The lips buzz brighter the harder they blow.
            if (i % 32 == 0) tone.setLowpass(hz * (1.5 + 6 * env), 1.1);
            const double vib = t > 0.22 ? 1 + 0.004 * std::sin(kTwoPi * 5.5 * (t - 0.22)) : 1;
            double v = 0;
            for (int k = 0; k < 3; ++k) {
                const double step = hz * detune[k] * vib / kRate;
                phase[k] += step;
                if (phase[k] >= 1) phase[k] -= 1;
                v += saw(phase[k], step);
            }
            s[from + i] += static_cast<float>(gain * env) * body.step(tone.step(static_cast<float>(v / 3)));
        }
    });
}

// Queues two strokes, so it takes two calls of step(). With the default decay the upper partials
// ring for only 0.0875 and 0.028 s.
void Buffer::mallet(double at, double hz, double gain, double decay) {
    strike(at, {{hz, 1.0, decay}, {hz * 4, 0.28, decay * 0.25}, {hz * 9.9, 0.08, decay * 0.08}}, gain);
    // The stick's knock on the bar.
    strike(at, {{hz * 2.0, 0.15, 0.01}}, gain);
}

void Buffer::whistle(double at, double seconds, double hz, double warble, double gain, Noise& noise) {
    const std::size_t from = index(at);
    const std::size_t len = std::min(s_.size() - from, static_cast<std::size_t>(seconds * kRate));
    Noise own = noise;
    noise.skip(len);
    add([=](std::vector<float>& s) mutable {
        Biquad breath = Biquad::bandpass(hz, 4);
        double phase = 0;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min({1.0, t / 0.02, (seconds - t) / 0.06});
            // The pea inside the whistle chops the tone.
            const double pea = 0.65 + 0.35 * std::sin(kTwoPi * warble * t);
            phase += kTwoPi * hz * (1 + 0.03 * std::sin(kTwoPi * warble * t)) / kRate;
            const double v = 0.8 * std::sin(phase) * pea + 0.6 * breath.step(own.white());
            s[from + i] += static_cast<float>(gain * std::max(0.0, env) * v);
        }
    });
}

void Buffer::slide(double at, double seconds, double hz0, double hz1, double gain) {
    const std::size_t from = index(at);
    add([=](std::vector<float>& s) {
        const std::size_t len = std::min(s.size() - from, static_cast<std::size_t>(seconds * kRate));
        double phase = 0;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / kRate, f = t / seconds;
            // Equal times give equal ratios, as the ear hears pitch: from 200 to 800 Hz the
            // halfway point is 400, not 500. Both ends must be above zero.
            const double hz = hz0 * std::pow(hz1 / hz0, f);
            phase += kTwoPi * hz / kRate;
            const double env = std::min({1.0, t / 0.01, (seconds - t) / 0.05});
            const double v = std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25;
            s[from + i] += static_cast<float>(gain * std::max(0.0, env) * v);
        }
    });
}

void Buffer::filter(Biquad f) {
    // Takes its turn in the queue, so it changes what was written before it and leaves later
    // strokes unfiltered.
    add([f](std::vector<float>& s) mutable {
        for (float& v : s) v = f.step(v);
    });
}

namespace {
// One round of the finish: the loudness set, then the peaks limited.
void limitRound(std::vector<float>& out, double targetDb, double ceilingDb) {
    if (out.empty()) return;
    const double ceiling = dbToGain(ceilingDb);
    // A buffer at -24 dB with a target of -18 dB is about doubled. Limiting then lowers the
    // loudness again, which is why finishLater repeats the round.
    const double gain = dbToGain(targetDb - rmsDb(out));
    for (float& v : out) v = static_cast<float>(v * gain);
    const std::size_t n = out.size(), look = static_cast<std::size_t>(0.002 * kRate);
    std::vector<double> want(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::fabs(out[i]);
        want[i] = a > ceiling ? ceiling / a : 1;
    }
    // The lowest gain wanted within the window on each side ...
    std::vector<double> low(n);
    // Holds indices whose wanted gains increase from front to back, so the front is the window's
    // lowest. It cannot run empty below, as its last index is never behind i.
    std::deque<std::size_t> q;
    for (std::size_t i = 0, j = 0; i < n; ++i) {
        for (; j < n && j <= i + look; ++j) {
            while (!q.empty() && want[q.back()] >= want[j]) q.pop_back();
            q.push_back(j);
        }
        while (q.front() + look < i) q.pop_front();
        low[i] = want[q.front()];
    }
    // ... averaged over half that window, so the gain glides and never asks less of
    // a sample than it wants; then it recovers slowly.
    const std::size_t half = look / 2;
    std::vector<double> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + low[i];
    double held = 1;
    const double recover = 1.0 / (0.03 * kRate);
    for (std::size_t c = 0; c < n; ++c) {
        const std::size_t lo = c >= half ? c - half : 0, hi = std::min(n, c + half + 1);
        const double avg = (prefix[hi] - prefix[lo]) / static_cast<double>(hi - lo);
        // Falls at once to the average but climbs by at most 1/1440 a sample, so going from 0.5
        // back to 1 takes at least 15 ms.
        held = std::min(avg, held + recover);
        out[c] = static_cast<float>(out[c] * held);
    }
}
}  // namespace

void Buffer::finishLater(double targetDb, double ceilingDb) {
    add([](std::vector<float>& out) {
        // Whatever rings on below -60 dB of the peak is cut, with a short fade.
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        // A silent effect ends as an empty buffer; the steps after it cope with that, limitRound
        // by returning and the last one by finding no peak.
        if (peak <= 0) {
            out.clear();
            out.shrink_to_fit();
            return;
        }
        const float floor = peak * 0.001f;
        std::size_t end = out.size();
        while (end > 0 && std::fabs(out[end - 1]) < floor) --end;
        const std::size_t fade = std::min<std::size_t>(end, static_cast<std::size_t>(0.008 * kRate));
        // Up to 384 samples after the last one above the floor are kept for the fade. Where the
        // sound reaches the buffer's end, the fade falls on the sound itself.
        end = std::min(out.size(), end + fade);
        out.resize(end);
        out.shrink_to_fit();
        for (std::size_t i = 0; i < fade; ++i) out[end - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    });
    // Loudness first, then a look-ahead limiter for peaks above the ceiling; a few
    // rounds, each a step of its own, bring both close together.
    for (int round = 0; round < 4; ++round)
        add([=](std::vector<float>& out) { limitRound(out, targetDb, ceilingDb); });
    add([ceilingDb](std::vector<float>& out) {
        // The limiter's last round may leave the loudness a little low; never the peak high.
        const double ceiling = dbToGain(ceilingDb);
        float top = 0;
        for (float v : out) top = std::max(top, std::fabs(v));
        if (top > ceiling)
            for (float& v : out) v = static_cast<float>(v * ceiling / top);
    });
}


// Runs pending strokes as well as the finish, then moves the samples out, so the Buffer should not
// be used afterwards.
std::vector<float> Buffer::finish(double targetDb, double ceilingDb) {
    finishLater(targetDb, ceilingDb);
    while (step()) {
    }
    return std::move(s_);
}

double peakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

double rmsDb(const std::vector<float>& s) {
    if (s.empty()) return -200;
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / static_cast<double>(s.size()));
    // Silence gives -200 because its logarithm would be minus infinity; a finite value keeps the
    // gain in limitRound finite too.
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

}  // namespace tk::synth
