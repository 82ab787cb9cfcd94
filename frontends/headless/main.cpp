// tapkeizer-script: runs the game without a window, fed by a script, and prints JSON
// dumps of its state. Tests and replays use it (the contract: src/platform/frontend.h).
//
// Supplies: scripted pointer, key and prompt-answer input, one logic frame per script
// frame as fast as it goes (no step loop: a replay does not wait for the clock); files
// in --data-dir, durable as each write returns; a fixed seed with --seed; with --cues
// each frame's sound cues as JSON lines among the dumps.
//
// Does not supply: drawing (there is no canvas), quit (a script ends when it ends).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "game/script_player.h"
#include "game/game.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: tapkeizer-script [--data-dir DIR] [--seed N] [--screen NAME] [--cues] SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = ".";
    std::string screen;
    std::string scriptPath;
    bool seeded = false;
    bool printCues = false;
    unsigned long long seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--data-dir" || a == "--seed" || a == "--screen") && i + 1 >= argc) return usage();
        if (a == "--data-dir") dataDir = argv[++i];
        else if (a == "--screen") screen = argv[++i];
        else if (a == "--cues") printCues = true;
        else if (a == "--seed") {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return usage();
            seeded = true;
        } else if (!a.empty() && a[0] == '-') return usage();
        else if (scriptPath.empty()) scriptPath = a;
        else return usage();
    }
    if (scriptPath.empty()) return usage();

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
