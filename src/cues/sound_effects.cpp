#include "cues/sound_effects.h"

#include <algorithm>
#include <cmath>

namespace tk {

using synth::Biquad;
using synth::Buffer;
using synth::Mode;
using synth::Noise;

namespace {

// A note by its distance in semitones from A4 (440 Hz).
double note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }
constexpr int C4 = -9, E4 = -5, G4 = -2, A4 = 0, C5 = 3, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15;
constexpr int F3 = -16, Gb3 = -15, G3 = -14;

// The bodies the game's things are made of, as their ringing modes.
void woodTap(Buffer& b, double at, double gain, double pitch = 1) {
    b.strike(at, {{820, 1.0, 0.022}, {1940, 0.55, 0.011}, {3150, 0.3, 0.006}}, gain, pitch);
}
void dieClick(Buffer& b, double at, double gain, double pitch, Noise& n) {
    b.strike(at, {{1550, 1.0, 0.009}, {3380, 0.6, 0.005}, {5400, 0.3, 0.003}}, gain, pitch);
    b.noiseBurst(at, 0.0005, 0.002, 2600 * pitch, 1.2, gain * 0.8, n);
}
void coinClink(Buffer& b, double at, double gain, double pitch = 1) {
    // A small metal disc: inharmonic partials, the high ones dying first.
    b.strike(at,
             {{2093, 0.9, 0.30}, {3217, 0.5, 0.16}, {5244, 0.7, 0.12}, {7310, 0.35, 0.06}, {9870, 0.2, 0.035}},
             gain, pitch);
}
void glassClink(Buffer& b, double at, double gain, double pitch = 1) {
    b.strike(at, {{1980, 1.0, 0.28}, {3060, 0.35, 0.2}, {5510, 0.5, 0.11}, {8420, 0.2, 0.05}}, gain, pitch);
}
void bell(Buffer& b, double at, double gain, double hz) {
    b.strike(at, {{hz, 1.0, 0.45}, {hz * 2.76, 0.5, 0.22}, {hz * 5.4, 0.3, 0.1}, {hz * 8.93, 0.15, 0.05}}, gain);
}
// The froth: a sparse crackle of tiny bursting bubbles.
void fizz(Buffer& b, double at, double seconds, double gain, Noise& n) {
    const int pops = static_cast<int>(seconds * 60);
    for (int i = 0; i < pops; ++i) {
        const double t = at + n.between(0, seconds);
        const double fade = 1 - (t - at) / seconds;
        b.strike(t, {{n.between(4500, 9000), 1.0, 0.0015}}, gain * fade * n.between(0.3, 1.0));
    }
}
// A card turned over: a short swish of paper and its snap on the table.
void cardFlip(Buffer& b, double at, double gain, Noise& n) {
    b.noiseBurst(at, 0.03, 0.02, 2400, 0.9, gain * 0.9, n);
    b.noiseBurst(at + 0.045, 0.001, 0.006, 1800, 1.5, gain * 0.7, n);
    woodTap(b, at + 0.05, gain * 0.35, 0.8);
}

Buffer press() {
    Buffer b(0.12);
    Noise n(11);
    woodTap(b, 0, 1.0);
    b.noiseBurst(0, 0.0005, 0.0015, 2500, 1.0, 0.5, n);
    return b;
}

Buffer rattle() {
    // Two shakes of a die in a leather cup: dense knocks, the cup's hollow body under
    // them.
    Buffer b(0.6);
    Noise n(23);
    const double shakes[2][2] = {{0.0, 0.2}, {0.26, 0.48}};
    for (const auto& shake : shakes) {
        double t = shake[0];
        while (t < shake[1]) {
            const double g = n.between(0.45, 1.0);
            dieClick(b, t, g, n.between(0.8, 1.25), n);
            b.noiseBurst(t, 0.001, 0.012, 520, 2.5, g * 0.9, n);
            t += n.between(0.012, 0.034);
        }
    }
    return b;
}

Buffer land() {
    // The die drops on the wooden table and bounces twice.
    Buffer b(0.4);
    Noise n(31);
    const double bounces[3][2] = {{0, 1.0}, {0.085, 0.38}, {0.14, 0.16}};
    for (const auto& [t, g] : bounces) {
        b.strike(t, {{240, 1.0, 0.05}, {610, 0.6, 0.025}, {1450, 0.45, 0.012}, {3100, 0.2, 0.005}}, g);
        b.noiseBurst(t, 0.0005, 0.003, 1800, 0.8, g * 0.6, n);
    }
    return b;
}

Buffer hop() {
    // A bottle cap set down on the board: a tin tick over a soft wooden knock.
    Buffer b(0.1);
    Noise n(41);
    b.strike(0, {{2450, 0.7, 0.014}, {5120, 0.45, 0.008}, {7330, 0.25, 0.005}}, 1.0);
    woodTap(b, 0, 0.6, 0.62);
    b.noiseBurst(0, 0.0005, 0.0015, 4000, 1.0, 0.4, n);
    return b;
}

Buffer coin() {
    Buffer b(0.8);
    coinClink(b, 0, 1.0);
    coinClink(b, 0.075, 0.45, 1.035);
    return b;
}

Buffer coinsLost() {
    // Coins sliding off the table, each a little lower, and the last hitting the floor.
    Buffer b(1.1);
    const double falls[3][3] = {{0, 1.0, 1.0}, {0.15, 0.85, 0.86}, {0.31, 0.75, 0.73}};
    for (const auto& [t, g, p] : falls) coinClink(b, t, g, p);
    b.slide(0.05, 0.5, 330, 140, 0.3);
    b.strike(0.55, {{160, 1.0, 0.06}, {420, 0.4, 0.03}}, 0.7);
    return b;
}

Buffer sip() {
    // Three glugs: a bubble rising through the beer, pitch climbing as it rings, over
    // a low swallow.
    Buffer b(0.8);
    Noise n(53);
    const double glugs[3][3] = {{0.0, 210, 1.0}, {0.21, 180, 0.9}, {0.43, 235, 0.75}};
    for (const auto& [t, hz, g] : glugs) {
        b.bubble(t, hz, 9.0, 0.055, g);
        b.bubble(t + 0.03, hz * 1.6, 7.0, 0.03, g * 0.35);
        b.noiseBurst(t, 0.01, 0.03, 160, 1.5, g * 0.6, n);
    }
    fizz(b, 0.05, 0.6, 0.05, n);
    return b;
}

// Beer running from the tap into a glass for `seconds`: a rushing band of noise and a
// body whose ring climbs as the glass fills, fading in and out. The noise is the next
// of n's, which goes on after it.
struct BeerStream {
    double seconds;
    double bodyHz, bodyQ, rushHz, rushQ;  // the two filters as the stream starts
    double ringHz, climb, ringQ;          // the body's ring: from ringHz to climb times that
    double attack, release;               // seconds
    double bodyGain, rushGain;
};

void beerStream(Buffer& b, Noise& n, const BeerStream& p) {
    const std::size_t len = std::min(b.size(), static_cast<std::size_t>(p.seconds * synth::kSampleRate));
    Noise stream = n;
    n.skip(len);
    b.add([len, stream, p](std::vector<float>& s) mutable {
        Biquad body = Biquad::bandpass(p.bodyHz, p.bodyQ), rush = Biquad::bandpass(p.rushHz, p.rushQ);
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / synth::kSampleRate;
            if (i % 64 == 0) body.setBandpass(p.ringHz * std::pow(p.climb, t / p.seconds), p.ringQ);
            const double env = std::min({1.0, t / p.attack, (p.seconds - t) / p.release});
            const float w = stream.white();
            s[i] += static_cast<float>(env * (p.bodyGain * body.step(w) + p.rushGain * rush.step(w)));
        }
    });
}

Buffer refill() {
    // Beer poured from the tap: a rushing stream whose ring climbs as the glass fills,
    // bubbles in it, and the froth settling.
    Buffer b(1.4);
    Noise n(61);
    beerStream(b, n, {1.05, 400, 6, 1200, 0.7, 380, 3.4, 7, 0.06, 0.25, 1.3, 0.35});
    for (int i = 0; i < 14; ++i) b.bubble(n.between(0.05, 0.95), n.between(500, 1100), 6, 0.02, 0.25);
    fizz(b, 0.7, 0.65, 0.12, n);
    return b;
}

// A card: the flip, then a short phrase on the marimba that tells its kind.
Buffer card(std::initializer_list<int> notes, double spacing, bool glug) {
    Buffer b(0.9);
    Noise n(71);
    cardFlip(b, 0, 0.9, n);
    double t = 0.09;
    for (int nt : notes) {
        b.mallet(t, note(nt), 0.8);
        t += spacing;
    }
    if (glug) b.bubble(t + 0.02, 200, 9, 0.05, 0.7);
    return b;
}

Buffer completed() {
    Buffer b(1.1);
    const int run[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) b.mallet(0.075 * i, note(run[i]), i == 3 ? 0.9 : 0.7, i == 3 ? 0.45 : 0.3);
    bell(b, 0.225, 0.25, note(C6) * 2);
    return b;
}

Buffer failed() {
    // The sad trombone: three falling notes, the last one wobbling out.
    Buffer b(1.45);
    b.brass(0.0, 0.26, note(G3), 0.9);
    b.brass(0.3, 0.26, note(Gb3), 0.9);
    b.brass(0.6, 0.62, note(F3), 1.0);
    return b;
}

Buffer go() {
    // The referee's pea whistle.
    Buffer b(0.55);
    Noise n(83);
    b.whistle(0, 0.12, 2750, 34, 0.9, n);
    b.whistle(0.17, 0.34, 2750, 38, 1.0, n);
    return b;
}

Buffer lineStart() {
    Buffer b(1.0);
    bell(b, 0, 1.0, 740);
    return b;
}

Buffer lineTick(double pitch) {
    // A woodblock ticking the phases like a clock.
    Buffer b(0.18);
    Noise n(97);
    b.strike(0, {{1050, 1.0, 0.03}, {2650, 0.35, 0.012}}, 1.0, pitch);
    b.noiseBurst(0, 0.0005, 0.002, 3000 * pitch, 1, 0.3, n);
    return b;
}

Buffer lineSlip() {
    // Off the line: a whoop falling away and a bump.
    Buffer b(0.6);
    b.slide(0, 0.32, 980, 260, 0.9);
    b.strike(0.3, {{150, 1.0, 0.05}, {380, 0.5, 0.03}, {900, 0.2, 0.01}}, 1.0);
    return b;
}

Buffer lineFinish() {
    Buffer b(1.3);
    bell(b, 0, 0.9, 880);
    bell(b, 0.16, 1.0, 880);
    const int run[3] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) b.mallet(0.34 + 0.07 * i, note(run[i]), 0.5);
    return b;
}

Buffer beerFound() {
    Buffer b(1.0);
    Noise n(101);
    glassClink(b, 0, 1.0);
    b.mallet(0.12, note(G5), 0.6);
    b.mallet(0.22, note(C6), 0.7);
    fizz(b, 0.05, 0.8, 0.1, n);
    return b;
}

Buffer beerEmpty() {
    // A knock on an empty stein, hollow and dull, and a shrug of two falling notes.
    Buffer b(0.9);
    b.strike(0, {{1120, 1.0, 0.07}, {2710, 0.5, 0.04}, {4300, 0.2, 0.02}}, 1.0);
    b.brass(0.14, 0.16, note(E4), 0.55);
    b.brass(0.34, 0.3, note(C4), 0.55);
    return b;
}

Buffer fanfare() {
    // Ta-ta-taa, ta-daaa: a brass trio, the last chord held, a cymbal under it.
    Buffer b(3.0);
    Noise n(113);
    const double lead[6][3] = {{0.0, 0.1, G4}, {0.13, 0.1, G4}, {0.26, 0.1, G4}, {0.4, 0.36, C5}, {0.8, 0.14, G4},
                               {0.97, 1.35, C5}};
    for (const auto& [t, len, nt] : lead) b.brass(t, len, note(static_cast<int>(nt)), 0.75);
    b.brass(0.4, 0.36, note(E4), 0.45);
    b.brass(0.97, 1.35, note(E5), 0.55);
    b.brass(0.97, 1.35, note(G4), 0.45);
    b.brass(0.97, 1.35, note(C4), 0.4);
    b.noiseBurst(0.97, 0.002, 0.35, 7000, 0.6, 0.35, n);
    return b;
}

Buffer promptOk() {
    Buffer b(0.4);
    b.mallet(0, note(E5), 0.8, 0.2);
    b.mallet(0.07, note(A5), 0.9, 0.25);
    return b;
}

Buffer soundOn() {
    // Cheers: two glasses meet.
    Buffer b(0.9);
    Noise n(127);
    glassClink(b, 0, 1.0);
    glassClink(b, 0.012, 0.7, 1.09);
    fizz(b, 0.05, 0.6, 0.08, n);
    return b;
}

Buffer pour() {
    // The tap opened: a steady rush of beer into the glass, its ring climbing slowly as
    // the glass fills, a few bubbles in it.
    Buffer b(1.5);
    Noise n(113);
    beerStream(b, n, {1.45, 300, 5, 1500, 0.6, 300, 1.8, 6, 0.04, 0.3, 1.2, 0.45});
    for (int i = 0; i < 10; ++i) b.bubble(n.between(0.1, 1.3), n.between(450, 900), 6, 0.02, 0.2);
    return b;
}

Buffer fizzing() {
    // The head settling: a soft hiss and the crackle of bubbles bursting, dying away.
    Buffer b(1.1);
    Noise n(127);
    b.noiseBurst(0, 0.02, 0.35, 6000, 0.8, 0.25, n);
    fizz(b, 0, 1.0, 0.5, n);
    return b;
}

Buffer fuse() {
    // A lit fuse: a spitting hiss with sparks crackling in it.
    Buffer b(1.2);
    Noise n(131);
    const std::size_t len = std::min(b.size(), static_cast<std::size_t>(1.15 * synth::kSampleRate));
    Noise stream = n;
    n.skip(len);
    b.add([len, stream](std::vector<float>& s) mutable {
        Biquad hiss = Biquad::bandpass(4200, 1.2);
        for (std::size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / synth::kSampleRate;
            const double env = std::min({1.0, t / 0.02, (1.15 - t) / 0.2}) * (0.75 + 0.25 * std::sin(t * 37));
            s[i] += static_cast<float>(env * 0.7 * hiss.step(stream.white()));
        }
    });
    for (int i = 0; i < 40; ++i) b.strike(n.between(0, 1.1), {{n.between(2500, 6000), 1.0, 0.002}}, n.between(0.2, 0.6));
    return b;
}

Buffer bang() {
    // The keg goes off: a deep thump, the burst of noise, the foam and the clatter after.
    Buffer b(1.5);
    Noise n(137);
    b.strike(0, {{55, 1.0, 0.35}, {90, 0.7, 0.22}, {160, 0.4, 0.1}}, 1.0);
    b.noiseBurst(0, 0.002, 0.25, 400, 0.5, 1.2, n);
    b.noiseBurst(0.01, 0.002, 0.12, 2200, 0.7, 0.6, n);
    for (int i = 0; i < 6; ++i) woodTap(b, n.between(0.25, 0.9), n.between(0.15, 0.35), n.between(0.7, 1.3));
    fizz(b, 0.15, 1.2, 0.35, n);
    return b;
}

Buffer greenLight() {
    // Green: a bright double ding, clear over the table's noise.
    Buffer b(0.7);
    bell(b, 0, 1.0, note(E5) * 2);
    bell(b, 0.08, 0.9, note(A5) * 2);
    return b;
}

Buffer recipe(Cue cue) {
    switch (cue) {
        case Cue::press: return press();
        case Cue::rattle: return rattle();
        case Cue::land: return land();
        case Cue::hop: return hop();
        case Cue::coin: return coin();
        case Cue::coinsLost: return coinsLost();
        case Cue::sip: return sip();
        case Cue::refill: return refill();
        case Cue::cardDoIt: return card({C5, G5}, 0.1, false);
        case Cue::cardQuestion: return card({E5, G5, B5}, 0.09, false);
        case Cue::cardDrink: return card({A4, E4}, 0.12, true);
        case Cue::cardMinigame: return card({C5, E5, G5, C6}, 0.06, false);
        case Cue::completed: return completed();
        case Cue::failed: return failed();
        case Cue::go: return go();
        case Cue::lineStart: return lineStart();
        case Cue::lineRed: return lineTick(0.62);
        case Cue::lineBlue: return lineTick(1.0);
        case Cue::lineSlip: return lineSlip();
        case Cue::lineFinish: return lineFinish();
        case Cue::beerFound: return beerFound();
        case Cue::beerEmpty: return beerEmpty();
        case Cue::fanfare: return fanfare();
        case Cue::promptOk: return promptOk();
        case Cue::soundOn: return soundOn();
        case Cue::vibrationOn:
        case Cue::count: break;
        case Cue::pour: return pour();
        case Cue::fizz: return fizzing();
        case Cue::fuse: return fuse();
        case Cue::bang: return bang();
        case Cue::green: return greenLight();
    }
    return Buffer(0);
}

}  // namespace

EffectRender::EffectRender(Cue cue) : buffer_(recipe(cue)) { buffer_.finishLater(kEffectRmsDb, kEffectCeilingDb); }

bool EffectRender::step() { return buffer_.step(); }

std::vector<float> EffectRender::take() {
    while (step()) {
    }
    return std::move(buffer_.samples());
}

std::vector<float> renderEffect(Cue cue) { return EffectRender(cue).take(); }

SoundBank::SoundBank(const std::atomic<bool>* stop) {
    for (int i = 0; i < kCueCount && !(stop && *stop); ++i)
        effects_[static_cast<std::size_t>(i)] = renderEffect(static_cast<Cue>(i));
}

}  // namespace tk
