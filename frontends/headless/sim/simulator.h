#pragma once
// Plays many whole games with bots, on several threads. Each thread keeps one game
// object and its own data folder and plays its games one after another, each started
// by the win panel's replay button (a full restart); game i is seeded with seed + i, so
// what a game does depends on its seed alone, whatever the number of threads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/tally.h"
#include "state/card_packs.h"

namespace tk {
class Game;
}

namespace tk::sim {

struct SimOptions {
    int games = 100;
    int players = 4;                // 2 to 6
    std::uint64_t seed = 1;         // game i is seeded with seed + i
    double success = 0.5;           // chance that a card is completed
    int jobs = 0;                   // threads; 0: one per core
    int language = 0;               // 1 Dutch, 2 English, 0 each game draws one from its seed
    std::int64_t maxFrames = 300000;  // a game still going after this many frames is left unfinished
    bool invariants = true;         // check the game's rules after every frame
    std::string scriptsDir;         // when set, every game's replay is written here
    std::string failureDir = ".";   // a game that breaks a rule is written here for its replay
    std::string houseCards;         // a "kaarten.json" every game plays with; empty for none
    PackChoice packs;               // the card packs in play ([pakket]); the classic pack alone unless told
    TimeModel time;

    // Hooks for tests and benchmarks, called on the thread that plays the game: after
    // every frame of a game (it may break the game on purpose), and after every game.
    std::function<void(Game& game, std::int64_t frame)> afterFrame;
    std::function<void(std::size_t game)> afterGame;
};

// A game that broke a rule, and where to find its replay.
struct Failure {
    std::size_t game = 0;
    std::uint64_t seed = 0;
    std::int64_t frame = 0;  // frames of the game, counted from its set-up
    std::string what;
    std::string replayDir;   // data.ini and game.script for tapkeizer-script
};

struct SimOutcome {
    std::vector<GameResult> games;  // in the order of their seeds
    CoinCurve coins;
    std::optional<Failure> failure;
    int jobs = 1;
    std::int64_t frames = 0;        // every logic frame run, restarts included
    double seconds = 0;             // wall time
    double frameSeconds = 0;        // time spent in the game's frames, summed over the threads
    double cpuSeconds = 0;          // processor time of the threads that played, summed
};

SimOutcome simulate(const SimOptions& options);

// The command that replays a game written by the simulator.
std::string replayCommand(const std::string& dir, std::uint64_t seed);

}  // namespace tk::sim
