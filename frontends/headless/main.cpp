// tapkeizer-script: runs the game without a window, fed by a script, and prints JSON
// dumps of its state. Tests and replays use it (the contract: src/engine/frontend.h).
//
// Supplies: scripted pointer, key and prompt-answer input, one logic frame per script
// frame as fast as it goes (no step loop: a replay does not wait for the clock); files
// in --data-dir, durable as each write returns; a fixed seed with --seed; the fingers a
// device follows at once with --fingers (one pointer unless given); with --cues
// each frame's sound cues as JSON lines among the dumps.
//
// Does not supply: drawing (there is no canvas), quit (a script ends when it ends).
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "cues/sound_cues.h"
#include "game/script_player.h"
#include "game/game.h"
#include "game/screen_map.h"
#include "engine/command_line.h"
#include "program_usage.h"

namespace {

constexpr std::array<tk::OptionSpec, 8> kOptions{{
    {"data-dir", 0, true},
    {"fingers", 0, true},
    {"seed", 0, true},
    {"screen", 0, true},
    {"cues", 0, false},
    {"screens", 0, false},
    {"help", 'h', false},
    {"version", 'V', false},
}};

const char* const kUsage =
    "Usage: tapkeizer-script [--data-dir DIR] [--seed N] [--screen NAME] [--fingers N] [--cues] SCRIPT\n";

void printHelp() {
    std::printf(
        "%s"
        "Runs Tapkeizer without a window, fed by SCRIPT (one command a line), and prints\n"
        "JSON dumps of the game's state.\n"
        "\n"
        "  --data-dir DIR     keep the game's files in DIR (made if missing; . unless given)\n"
        "  --seed N           a fixed seed, 0 to 18446744073709551615, instead of the clock\n"
        "  --screen NAME      start on another screen than the main menu: %s\n"
        "  --fingers N        play as a device that follows N fingers at once, 1 to 10 (1 unless\n"
        "                     given: a mouse; the simulator's replays are played with 10)\n"
        "  --cues             print every sound cue of a frame as a line of its own\n"
        "  --screens          list the screens --screen opens, one a line, and exit\n"
        "  -h, --help         show this help and exit\n"
        "  -V, --version      show the version and exit\n",
        kUsage, tk::screenMapList().c_str());
}

const tk::ProgramUsage kProgram{"tapkeizer-script", kUsage, printHelp};

int usage(const std::string& problem) { return tk::refuseCommandLine(kProgram, problem); }

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = ".";
    std::string screen;
    bool seeded = false;
    bool printCues = false;
    std::uint64_t seed = 0;
    int fingers = 1;
    const tk::CommandLine line = tk::parseCommandLine(argc, argv, kOptions);
    if (int status = 0; tk::answeredAtOnce(kProgram, line, status)) return status;
    if (line.has("screens")) {
        for (const auto& name : tk::screenMapNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    for (const tk::GivenOption& a : line.options) {
        if (a.name == "data-dir") dataDir = a.value;
        else if (a.name == "screen") screen = a.value;
        else if (a.name == "cues") printCues = true;
        else if (a.name == "fingers") {
            const auto n = tk::wholeNumber(a.value, 1, tk::kFingers);
            if (!n) return usage(tk::notWholeNumber(a, 1, tk::kFingers));
            fingers = static_cast<int>(*n);
        }
        else if (a.name == "seed") {
            const auto n = tk::wholeNumber(a.value, 0, UINT64_MAX);
            if (!n) return usage(tk::notWholeNumber(a, 0, UINT64_MAX));
            seed = *n;
            seeded = true;
        }
    }
    if (line.operands.size() != 1) return usage(line.operands.empty() ? "no SCRIPT given" : "one SCRIPT only");
    const std::string scriptPath = line.operands.front();

    tk::ScriptError error;
    auto player = tk::ScriptPlayer::load(scriptPath, error);
    if (!player) {
        if (error.line == 0) std::fprintf(stderr, "tapkeizer-script: %s\n", error.message.c_str());
        else std::fprintf(stderr, "tapkeizer-script: %s:%d: %s\n", scriptPath.c_str(), error.line, error.message.c_str());
        return 2;
    }

    ::mkdir(dataDir.c_str(), 0755);  // a missing data folder is made; an existing one is used
    tk::Services services;
    services.dataDir = dataDir;
    services.clockSeed = [seeded, seed] {
        if (seeded) return static_cast<std::uint64_t>(seed);
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    };
    bool ended = false;  // the game's quit button ends the run after its frame
    services.quit = [&ended] { ended = true; };
    services.touchPoints = [fingers] { return fingers; };
    tk::Game game(services);
    if (!screen.empty()) game.setFirstScreen(screen);
    if (!game.hasScreen(game.firstScreen())) {
        std::fprintf(stderr, "tapkeizer-script: no screen \"%s\"\n", game.firstScreen().c_str());
        return 2;
    }
    game.world.start();

    tk::FrameInput input;
    while (!ended && player->nextFrame(game, input, std::cout, error)) {
        game.frame(input);
        // Each cue of the frame on a line of its own, between the dumps.
        if (printCues)
            for (tk::Cue cue : game.cues())
                std::cout << "{\"frame\":" << game.world.frameCount() << ",\"cue\":\"" << tk::cueName(cue) << "\"}\n";
    }
    std::cout.flush();
    if (error.line) {
        std::fprintf(stderr, "tapkeizer-script: %s:%d: %s\n", scriptPath.c_str(), error.line, error.message.c_str());
        return 2;
    }
    return 0;
}
