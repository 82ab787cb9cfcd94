// tapkeizer-sim: plays thousands of whole games with bots on the same core as every
// front end, checks the game's rules after every frame, and reports what an evening
// comes to: how long a game lasts, who wins, the sips, the cards and the minigames.
//
// Supplies: bot input through the ordinary pointer path, one data folder per thread,
// the seed of each game as its clock.
// Does not supply: drawing, prompts (the bot types no names), quit.
#include <array>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <type_traits>
#include <string>

#include "sim/report.h"
#include "sim/simulator.h"
#include "storage/atomic_file.h"
#include "engine/command_line.h"
#include "program_usage.h"
#include "state/house_pack.h"
#include "text/catalog.h"

namespace {

// An option needs a row here, a branch in main() and its lines in the usage and help texts. The
// third field says whether a value follows. The count in the type has to grow with the table, as
// extra rows do not compile.
constexpr std::array<tk::OptionSpec, 15> kOptions{{
    {"games", 0, true},
    {"players", 0, true},
    {"seed", 0, true},
    {"success", 0, true},
    {"jobs", 0, true},
    {"json", 0, false},
    {"plot", 0, true},
    {"language", 0, true},
    {"max-frames", 0, true},
    {"scripts", 0, true},
    {"failures", 0, true},
    {"house-cards", 0, true},
    {"packs", 0, true},
    {"help", 'h', false},
    {"version", 'V', false},
}};

const char* const kUsage =
    "Usage: tapkeizer-sim --games N --players P [--seed S] [--success R] [--jobs J] [--json]\n"
    "                     [--plot DIR] [--language nl|en|de|mix] [--max-frames N] [--scripts DIR]\n"
    "                     [--failures DIR] [--house-cards FILE] [--packs klassiek,feest,zacht]\n";

// The ranges named here are written again in main(), in the number() calls and in the refusal
// message, so a changed limit has to be changed in all three places.
void printHelp() {
    std::printf(
        "%s"
        "Plays N whole games of Tapkeizer with bots, checks the game's rules after every frame\n"
        "and reports how long the games last, who wins, the sips, the cards and the minigames.\n"
        "\n"
        "  --games N            how many games, 1 to 100000000\n"
        "  --players P          players in each game, 2 to 6\n"
        "  --seed S             game i has seed S + i (1 unless given)\n"
        "  --success R          the chance a bot completes a card, 0 to 1 (0.5 unless given)\n"
        "  --jobs J             threads, 1 to 1024 (one per core unless given)\n"
        "  --json               the report as JSON\n"
        "  --plot DIR           draw the report's charts as SVG into DIR\n"
        "  --language LANG      nl, en, de, or mix: each game draws one of the three\n"
        "  --max-frames N       a game still going after N frames is counted as unfinished\n"
        "  --scripts DIR        keep every game's replay as a script in DIR\n"
        "  --failures DIR       where a game that breaks a rule leaves its replay\n"
        "  --house-cards FILE   play every game with that kaarten.json\n"
        "  --packs LIST         the card packs in play, comma-separated: klassiek, feest, zacht\n"
        "                       (klassiek unless given); the report counts cards by pack\n"
        "  -h, --help           show this help and exit\n"
        "  -V, --version        show the version and exit\n",
        kUsage);
}

const tk::ProgramUsage kProgram{"tapkeizer-sim", kUsage, printHelp};

// Gives main() its exit status, so a refusal is a single return statement.
int usage(const std::string& problem) { return tk::refuseCommandLine(kProgram, problem); }

}  // namespace

// Reads the options, runs the simulation and prints the report. The report goes to standard output
// while problems and timings go to standard error, so the JSON can be piped on its own. The status
// is 1 when a game broke a rule or the charts could not be written, and 2 when the house cards
// could not be used.
int main(int argc, char** argv) {
    tk::sim::SimOptions o;
    bool json = false, haveGames = false, havePlayers = false;
    std::string plotDir;
    tk::catalogs();  // loaded first: the languages a house card may name are theirs
    const tk::CommandLine line = tk::parseCommandLine(argc, argv, kOptions);
    // Comes before the check for --games and --players, so asking for help needs neither.
    if (int status = 0; tk::answeredAtOnce(kProgram, line, status)) return status;
    if (!line.operands.empty()) return usage(line.operands.front() + ": not an option");
    // Options are taken in the order they were typed, so a number given twice keeps its last
    // value.
    for (const tk::GivenOption& a : line.options) {
        const std::string& v = a.value;
        // A whole number in its range, or the run is refused with what was typed.
        auto number = [&](std::uint64_t lo, std::uint64_t hi, auto& field) {
            const auto n = tk::wholeNumber(v, lo, hi);
            // Converts to the type of the field passed in, which may be int or a 64-bit type. The
            // upper bound given by the caller has to fit that type. On a refusal the field keeps
            // its old value.
            if (n) field = static_cast<std::remove_reference_t<decltype(field)>>(*n);
            return n.has_value();
        };
        // Cleared only by number(). The other branches return with their own message when a value
        // is wrong.
        bool ok = true;
        if (a.name == "json") json = true;
        else if (a.name == "games") ok = number(1, 100000000, o.games), haveGames = true;
        else if (a.name == "players") ok = number(2, 6, o.players), havePlayers = true;
        else if (a.name == "seed") ok = number(0, LLONG_MAX, o.seed);
        else if (a.name == "jobs") ok = number(1, 1024, o.jobs);
        else if (a.name == "max-frames") ok = number(1, 1000000000, o.maxFrames);
        else if (a.name == "success") {
            char* end = nullptr;
            const double r = std::strtod(v.c_str(), &end);
            // Refuses an empty value (end has not moved) and trailing text such as "0.5x" (end is
            // not at the terminator). The range is written as a negated test so that "nan" is
            // refused too, since every comparison with it is false.
            if (!end || *end || end == v.c_str() || !(r >= 0 && r <= 1))
                return usage(a.typed + ": not a number from 0 to 1");
            o.success = r;
        } else if (a.name == "language") {
            // Any catalog's language by its code, or a mix of all of them.
            std::string codes;
            // Minus one means no match yet; 0 cannot serve for that because it stands for the mix.
            o.language = -1;
            for (int l = 1; l <= tk::sim::languageCount(); ++l) {
                const std::string& code = tk::catalogs()[static_cast<std::size_t>(l - 1)]->language;
                if (v == code) o.language = l;
                codes += code + ", ";
            }
            if (v == "mix") o.language = 0;
            // Each code was added with a comma and a space, and the last pair is cut off here:
            // with nl, en and de the message ends in "(nl, en, de or mix)".
            if (o.language < 0) return usage(a.typed + ": not a language (" + codes.substr(0, codes.size() - 2) + " or mix)");
        } else if (a.name == "plot") plotDir = v;
        else if (a.name == "scripts") o.scriptsDir = v;
        else if (a.name == "failures") o.failureDir = v;
        else if (a.name == "packs") {
            if (!tk::parsePackChoice(v, o.packs))
                return usage(a.typed + ": not a list of card packs (klassiek, feest, zacht)");
        } else if (a.name == "house-cards") {
            // Checked here as the game checks it, so a run never plays on a file the game
            // would set aside.
            const tk::FileRead file = tk::readStoredFile(v);
            // Starts with the reading error, and parsing is tried only when the reading went well,
            // so the one message below serves both failures.
            std::string error = file.error;
            if (file.status != tk::FileRead::Status::ok || !tk::parseHouseCards(file.data, error)) {
                std::fprintf(stderr, "tapkeizer-sim: %s: %s\n", v.c_str(), error.c_str());
                return 2;
            }
            // The text is kept, not the path, so the file is read once and every game gets the
            // same cards.
            o.houseCards = file.data;
        }
        // Anything not named here falls through to the range of --seed, so a new numeric option
        // needs its own case or it is refused with the wrong limits.
        if (!ok) {
            const char* range = a.name == "games" ? "1 to 100000000" : a.name == "players" ? "2 to 6"
                              : a.name == "jobs" ? "1 to 1024" : a.name == "max-frames" ? "1 to 1000000000"
                                                                                           : "0 to 9223372036854775807";
            return usage(a.typed + ": not a whole number from " + range);
        }
    }
    // The fields have defaults of 100 and 4, so their values cannot show whether the options were
    // given; the two flags can.
    if (!haveGames || !havePlayers) return usage("--games and --players are needed");

    const auto outcome = tk::sim::simulate(o);
    // A broken rule ends the run without a report, as the totals would include a game that went
    // wrong. The replay command is printed only when a replay folder is known.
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
    // The report has already been sent by now, so a failure to write the charts changes the exit
    // status but does not hold back the figures.
    if (!plotDir.empty()) {
        std::string error;
        if (!tk::sim::writePlots(report, plotDir, error)) {
            std::fprintf(stderr, "tapkeizer-sim: %s\n", error.c_str());
            return 1;
        }
    }
    // The tiny floor avoids a division by zero when a run is too short to measure; the two other
    // divisors below get the same.
    const double secs = outcome.seconds > 0 ? outcome.seconds : 1e-9;
    // Three rates from one frame count: 8000 frames in 2 seconds on 4 busy threads are 4000 a
    // second of wall clock but 1000 per CPU-second. The last rate divides by the time inside the
    // game's frames alone, leaving out the bots and the checks.
    std::fprintf(stderr,
                 "tapkeizer-sim: %d games, %lld frames in %.2f s on %d threads: %.1f games/s, %.0f frames/s of wall "
                 "clock, %.0f frames per CPU-second; the game's own frames %.0f a second on one core\n",
                 o.games, static_cast<long long>(outcome.frames), outcome.seconds, outcome.jobs, o.games / secs,
                 static_cast<double>(outcome.frames) / secs,
                 static_cast<double>(outcome.frames) / (outcome.cpuSeconds > 0 ? outcome.cpuSeconds : 1e-9),
                 static_cast<double>(outcome.frames) / (outcome.frameSeconds > 0 ? outcome.frameSeconds : 1e-9));
    return 0;
}
