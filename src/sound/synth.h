#pragma once
// A small synthesiser for the game's own sound effects: oscillators, noise, struck
// modes, envelopes and filters writing into a mono buffer of floats. Everything is
// computed from the recipe alone (its noise has a seed of its own), so an effect comes
// out the same, sample for sample, on every machine.
//
// A recipe's strokes are written down first and computed later, one stroke (or one
// round of the finish) at a time: a browser renders an effect in slices of a few
// milliseconds between frames instead of in one long task.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace tk::synth {

inline constexpr int kSampleRate = 48000;

// A seeded noise source of its own (the game's random source stays untouched).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
    // White noise in [-1, 1).
    float white();
    // A real number in [lo, hi).
    double between(double lo, double hi);
    // Moves on as n calls of white() would (a stroke computed later takes a copy).
    void skip(std::size_t n);

private:
    std::uint32_t s_;
};

// A two-pole filter (the usual biquad forms).
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.707);
    static Biquad highpass(double hz, double q = 0.707);
    static Biquad bandpass(double hz, double q);
    // Changes the corner without losing the filter's memory (a sweep).
    void setLowpass(double hz, double q = 0.707);
    void setBandpass(double hz, double q);
    float step(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A mode of a struck object: frequency, amplitude and the time its ring takes to fall
// to a third (seconds).
struct Mode {
    double hz, amp, decay;
};

// The sound buffer and the strokes that add into it, at a start time in seconds. Each
// stroke is kept and computed by step() in the order written (the noise it takes is
// taken from the source as it is written, so the order of computing changes nothing).
class Buffer {
public:
    explicit Buffer(double seconds);
    std::size_t size() const { return s_.size(); }

    // A struck body: decaying sines with a soft 1 ms onset. `pitch` scales every mode.
    void strike(double at, std::initializer_list<Mode> modes, double gain, double pitch = 1);
    // A burst of filtered noise: attack and decay in seconds, band centre and width (q).
    void noiseBurst(double at, double attack, double decay, double hz, double q, double gain, Noise& noise);
    // A bubble: a sine whose pitch rises as it rings out, as a bubble's does.
    void bubble(double at, double hz, double rise, double decay, double gain);
    // A brass-like note: three slightly detuned saws through a low-pass that opens with
    // the attack and follows the loudness, with a little vibrato on a long note.
    void brass(double at, double seconds, double hz, double gain);
    // A mallet note (marimba): a fundamental with its fourth and tenth partials.
    void mallet(double at, double hz, double gain, double decay = 0.35);
    // A whistle: a sine warbling at `warble` Hz around hz, with breath.
    void whistle(double at, double seconds, double hz, double warble, double gain, Noise& noise);
    // A sliding tone from hz0 to hz1, a soft triangle-like wave.
    void slide(double at, double seconds, double hz0, double hz1, double gain);
    // A recipe's stroke of its own, given the samples.
    void add(std::function<void(std::vector<float>&)> stroke);

    // Runs the whole buffer through a filter.
    void filter(Biquad f);
    // Trims the silent tail, fades the last few milliseconds and sets the loudness: the
    // RMS to targetDb (dB below full scale) with no peak above ceilingDb, a gentle
    // limiter taking care of the peaks. Kept as steps like the strokes; finish() runs
    // every step left and gives the effect.
    void finishLater(double targetDb, double ceilingDb);
    std::vector<float> finish(double targetDb, double ceilingDb);

    // Computes the next stroke or step of the finish; false once nothing is left.
    bool step();
    bool done() const { return next_ >= work_.size(); }
    // The samples as they stand (the effect, once done() after finishLater).
    std::vector<float>& samples() { return s_; }

private:
    std::size_t index(double seconds) const;
    std::vector<float> s_;
    std::vector<std::function<void(std::vector<float>&)>> work_;
    std::size_t next_ = 0;
};

// Measures of a finished effect.
double peakDb(const std::vector<float>& s);
double rmsDb(const std::vector<float>& s);

}  // namespace tk::synth
