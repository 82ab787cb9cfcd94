// tapkeizer-sounds: writes every sound effect of the game as a WAV file (mono, 16 bit,
// 48 kHz) into a folder, with waveforms.svg: each effect's waveform and a coarse
// spectrogram beside its length, peak and loudness, so an effect can be judged by eye
// as well as by ear. `make sounds` runs it into docs/sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cues/sound_effects.h"

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
// Low half first, so 48000 (hex BB80) is written as 80 BB 00 00.
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wav(const std::vector<float>& s) {
    const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    std::string out = "RIFF";
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, tk::synth::kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample. The three have to agree:
    // one channel of 16 bits is 2 bytes.
    put32(out, tk::synth::kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, bytes);
    // Clamped before scaling, so a sample that is too loud flattens at the limit and does not wrap
    // round to the opposite sign.
    for (float v : s)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    return out;
}

// The strength of a band around hz in a window, by a Goertzel filter, in dB.
double bandDb(const std::vector<float>& s, std::size_t from, std::size_t len, double hz) {
    const double w = 2 * M_PI * hz / tk::synth::kSampleRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    // Stops at the end of the sound, so a window that runs past it is treated as if silence
    // followed.
    for (std::size_t i = 0; i < len && from + i < s.size(); ++i) {
        // A Hann window keeps the bands apart.
        const double win = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(len));
        const double v = s[from + i] * win + c * s1 - s2;
        s2 = s1;
        s1 = v;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // Scaled by the square of half the window length, so a full-scale sine would read 0 dB
    // unwindowed; the Hann window halves its amplitude, giving about -6 dB. The floor keeps the
    // logarithm of silence finite.
    return 10 * std::log10(std::max(power, 1e-12) / (static_cast<double>(len) * len / 4));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tapkeizer-sounds DIR\n");
        return 2;
    }
    // Only the last folder of the path is created, so its parents have to exist. A folder that is
    // already there is simply used again.
    const std::string dir = argv[1];
    ::mkdir(dir.c_str(), 0755);
    const tk::SoundBank bank;

    constexpr double kRowH = 96, kWaveW = 560, kSpecW = 420, kLabelW = 330, kSecondsWide = 3.0;
    constexpr int kBands = 18, kColumns = 56;
    // Counted beforehand because the picture's height goes into its first tag. The test for an
    // empty effect has to match the one in the drawing loop, or the height will not fit the rows.
    int rows = 0;
    for (int i = 0; i < tk::kCueCount; ++i)
        if (!bank.effect(static_cast<tk::Cue>(i)).empty()) ++rows;
    const double width = kLabelW + kWaveW + kSpecW + 40, height = rows * kRowH + 60;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' font-family='DejaVu Sans, sans-serif'>\n<rect width='100%' height='100%' fill='#2a170c'/>\n"
        << "<text x='16' y='34' font-size='22' fill='#ffce3a'>Tapkeizer's sound effects</text>\n"
        << "<text x='" << kLabelW << "' y='34' font-size='14' fill='#fff6de'>waveform (" << kSecondsWide
        << " s across)</text>\n<text x='" << kLabelW + kWaveW + 20
        << "' y='34' font-size='14' fill='#fff6de'>spectrogram, 100 Hz to 12 kHz</text>\n";
    std::printf("%-14s %8s %9s %9s\n", "effect", "seconds", "peak dB", "RMS dB");
    int row = 0;
    for (int i = 0; i < tk::kCueCount; ++i) {
        const auto cue = static_cast<tk::Cue>(i);
        const auto& s = bank.effect(cue);
        if (s.empty()) continue;
        const std::string name(tk::cueName(cue));
        std::ofstream(dir + "/" + name + ".wav", std::ios::binary) << wav(s);
        const double seconds = static_cast<double>(s.size()) / tk::synth::kSampleRate;
        const double peak = tk::synth::peakDb(s), rms = tk::synth::rmsDb(s);
        std::printf("%-14s %8.3f %9.2f %9.2f\n", name.c_str(), seconds, peak, rms);

        // Placed by row and not by i, so skipped effects leave no gap: row 0 starts at 50, row 1
        // at 146.
        const double top = 50 + row * kRowH, mid = top + kRowH / 2;
        svg << "<text x='16' y='" << mid - 6 << "' font-size='18' fill='#fff6de'>" << name << "</text>\n"
            << "<text x='16' y='" << mid + 16 << "' font-size='13' fill='#e8c9a0'>" << std::fixed;
        svg.precision(2);
        svg << seconds << " s, peak " << peak << " dB, RMS " << rms << " dB</text>\n";
        // The waveform: the lowest and highest sample of each column.
        const double pxPerSample = kWaveW / (kSecondsWide * tk::synth::kSampleRate);
        // One column per pixel: half a second is 24000 samples, which take 93.3 pixels and so 94
        // columns. kSecondsWide has to cover the longest effect, or its waveform runs on into the
        // spectrogram.
        const int cols = static_cast<int>(std::ceil(static_cast<double>(s.size()) * pxPerSample));
        svg << "<path fill='#ffce3a' d='";
        std::vector<std::pair<float, float>> range(static_cast<std::size_t>(cols), {0.f, 0.f});
        for (std::size_t k = 0; k < s.size(); ++k) {
            // The limit keeps a rounded-up position inside the last column.
            auto& r = range[std::min<std::size_t>(range.size() - 1, static_cast<std::size_t>(static_cast<double>(k) * pxPerSample))];
            r.first = std::min(r.first, s[k]);
            r.second = std::max(r.second, s[k]);
        }
        const double amp = kRowH * 0.42;
        svg.precision(1);
        for (int c = 0; c < cols; ++c)
            svg << (c ? "L" : "M") << kLabelW + c << ' ' << mid - range[static_cast<std::size_t>(c)].second * amp;
        // The path ran left to right along the highest samples; this goes back along the lowest,
        // so closing it gives one filled shape. Values are subtracted because y grows downwards in
        // SVG.
        for (int c = cols - 1; c >= 0; --c) svg << "L" << kLabelW + c << ' ' << mid - range[static_cast<std::size_t>(c)].first * amp;
        svg << "Z'/>\n<line x1='" << kLabelW << "' x2='" << kLabelW + kWaveW << "' y1='" << mid << "' y2='" << mid
            << "' stroke='#7a5a3a' stroke-width='0.5'/>\n";
        // The spectrogram: the effect's whole length across, log-spaced bands up.
        const double x0 = kLabelW + kWaveW + 20, cw = kSpecW / kColumns, bh = (kRowH - 12) / kBands;
        const std::size_t win = 1024;
        for (int c = 0; c < kColumns; ++c) {
            // The 56 windows are spread evenly over the effect whatever its length. For half a
            // second they start about 429 samples apart and overlap; beyond 57344 samples they
            // leave gaps between them.
            const auto from = static_cast<std::size_t>(static_cast<double>(c) / kColumns * static_cast<double>(s.size()));
            for (int b = 0; b < kBands; ++b) {
                // The centre of each band, in equal steps of pitch: from about 114 Hz in the
                // lowest to about 10.5 kHz in the highest.
                const double hz = 100 * std::pow(120.0, (b + 0.5) / kBands);
                const double db = bandDb(s, from, win, hz);
                // Maps -60 dB to clear and -6 dB, where a full-scale sine ends up, to solid; -33
                // dB gives 0.5.
                const double level = std::clamp((db + 60) / 54, 0.0, 1.0);
                if (level < 0.04) continue;
                svg.precision(2);
                // Low bands go at the bottom. The extra 0.3 makes neighbouring cells overlap, so
                // no thin lines show between them.
                svg << "<rect x='" << x0 + c * cw << "' y='" << top + 6 + (kBands - 1 - b) * bh << "' width='" << cw + 0.3
                    << "' height='" << bh + 0.3 << "' fill='#ff8068' opacity='" << level << "'/>\n";
            }
        }
        ++row;
    }
    svg << "</svg>\n";
    std::ofstream(dir + "/waveforms.svg") << svg.str();
    return 0;
}
