// tapkeizer-sim: plays thousands of whole games with bots on the same core as every
// front end, checks the game's rules after every frame, and reports what an evening
// comes to: how long a game lasts, who wins, the sips, the cards and the minigames.
//
// Supplies: bot input through the ordinary pointer path, one data folder per thread,
// the seed of each game as its clock.
// Does not supply: drawing, prompts (the bot types no names), quit.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "sim/report.h"
#include "sim/simulator.h"
#include "platform/atomic_file.h"
#include "state/house_pack.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tapkeizer-sim --games N --players P [--seed S] [--success R] [--jobs J] [--json]\n"
                 "                     [--plot DIR] [--language nl|en|de|mix] [--max-frames N] [--scripts DIR]\n"
                 "                     [--failures DIR] [--house-cards FILE] [--packs klassiek,feest,zacht]\n");
    return 2;
}

bool wholeNumber(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    tk::sim::SimOptions o;
    bool json = false, haveGames = false, havePlayers = false;
    std::string plotDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a != "--json";
        if (takesValue && i + 1 >= argc) return usage();
        const char* v = takesValue ? argv[i + 1] : nullptr;
        long long n = 0;
        if (a == "--json") {
            json = true;
            continue;
        }
        ++i;
        if (a == "--games" && wholeNumber(v, 1, 100000000, n)) o.games = static_cast<int>(n), haveGames = true;
        else if (a == "--players" && wholeNumber(v, 2, 6, n)) o.players = static_cast<int>(n), havePlayers = true;
        else if (a == "--seed" && wholeNumber(v, 0, LLONG_MAX, n)) o.seed = static_cast<std::uint64_t>(n);
        else if (a == "--jobs" && wholeNumber(v, 1, 1024, n)) o.jobs = static_cast<int>(n);
        else if (a == "--max-frames" && wholeNumber(v, 1, 1000000000, n)) o.maxFrames = n;
        else if (a == "--success") {
            char* end = nullptr;
            const double r = std::strtod(v, &end);
            if (!end || *end || end == v || !(r >= 0 && r <= 1)) return usage();
            o.success = r;
        } else if (a == "--language") {
            const std::string l = v;
            if (l == "nl") o.language = 1;
            else if (l == "en") o.language = 2;
            else if (l == "de") o.language = 3;
            else if (l == "mix") o.language = 0;
            else return usage();
        } else if (a == "--plot") plotDir = v;
        else if (a == "--scripts") o.scriptsDir = v;
        else if (a == "--failures") o.failureDir = v;
        else if (a == "--packs") {
            if (!tk::parsePackChoice(v, o.packs)) return usage();
        } else if (a == "--house-cards") {
            // Checked here as the game checks it, so a run never plays on a file the game
            // would set aside.
            const tk::FileRead file = tk::readStoredFile(v);
            std::string error = file.error;
            if (file.status != tk::FileRead::Status::ok || !tk::parseHouseCards(file.data, error)) {
                std::fprintf(stderr, "tapkeizer-sim: %s: %s\n", v, error.c_str());
                return 2;
            }
            o.houseCards = file.data;
        }
        else return usage();
    }
    if (!haveGames || !havePlayers) return usage();

    const auto outcome = tk::sim::simulate(o);
    if (outcome.failure) {
        const auto& f = *outcome.failure;
        std::fprintf(stderr, "tapkeizer-sim: game %zu (seed %llu) broke a rule in frame %lld: %s\n", f.game,
                     static_cast<unsigned long long>(f.seed), static_cast<long long>(f.frame), f.what.c_str());
        if (!f.replayDir.empty())
            std::fprintf(stderr, "replay it with: %s\n", tk::sim::replayCommand(f.replayDir, f.seed).c_str());
        return 1;
    }
    const auto report = tk::sim::summarize(o, outcome);
    std::cout << (json ? tk::sim::jsonReport(report) : tk::sim::textReport(report));
    if (!plotDir.empty()) {
        std::string error;
        if (!tk::sim::writePlots(report, plotDir, error)) {
            std::fprintf(stderr, "tapkeizer-sim: %s\n", error.c_str());
            return 1;
        }
    }
    const double secs = outcome.seconds > 0 ? outcome.seconds : 1e-9;
    std::fprintf(stderr,
                 "tapkeizer-sim: %d games, %lld frames in %.2f s on %d threads: %.1f games/s, %.0f frames/s of wall "
                 "clock, %.0f frames per CPU-second; the game's own frames %.0f a second on one core\n",
                 o.games, static_cast<long long>(outcome.frames), outcome.seconds, outcome.jobs, o.games / secs,
                 static_cast<double>(outcome.frames) / secs,
                 static_cast<double>(outcome.frames) / (outcome.cpuSeconds > 0 ? outcome.cpuSeconds : 1e-9),
                 static_cast<double>(outcome.frames) / (outcome.frameSeconds > 0 ? outcome.frameSeconds : 1e-9));
    return 0;
}
