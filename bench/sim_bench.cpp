// The simulator's speed and memory: whole bot games a second on one core and on all of
// them, the game's own frames a second while they play (the goal is 50,000 on one
// core), and the memory of one game object that plays game after game, which must not
// grow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>
#include <unistd.h>

#include "sim/simulator.h"

namespace {

constexpr int kPlayers = 4;

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}


// Whole games on state.range(0) threads (0: every core).
void BM_SimGames(benchmark::State& state) {
    tk::sim::SimOptions options;
    options.players = kPlayers;
    options.jobs = static_cast<int>(state.range(0));
    const int threads = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    options.games = 25 * threads;
    std::uint64_t seed = 1;
    double games = 0, frames = 0, frameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        options.seed = seed;
        seed += static_cast<std::uint64_t>(options.games);
        const auto outcome = tk::sim::simulate(options);
        if (outcome.failure) state.SkipWithError(outcome.failure->what.c_str());
        games += options.games;
        frames += static_cast<double>(outcome.frames);
        frameSeconds += outcome.frameSeconds;
        cpuSeconds += outcome.cpuSeconds;
    }
    state.counters["games/s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // The same frames per second of the processor time the threads used: unlike the
    // wall clock, a busy machine does not lower it.
    state.counters["frames/CPU-s"] = frames / (cpuSeconds > 0 ? cpuSeconds : 1e-9);
    // The game's own frames, without the bot, the rule checks and the tallies.
    state.counters["logic frames/s/core"] = frames / (frameSeconds > 0 ? frameSeconds : 1e-9);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_SimGames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// One game object playing 1000 games: the memory after the first 100 and at the end.
void BM_SimMemoryStaysFlat(benchmark::State& state) {
    for (auto _ : state) {
        tk::sim::SimOptions options;
        options.players = kPlayers;
        options.jobs = 1;
        options.games = 1000;
        long warm = 0;
        options.afterGame = [&](std::size_t game) {
            if (game == 99) warm = residentKb();
        };
        const auto outcome = tk::sim::simulate(options);
        const long end = residentKb();
        if (outcome.failure) state.SkipWithError(outcome.failure->what.c_str());
        state.counters["rss after 100 games kB"] = static_cast<double>(warm);
        state.counters["rss after 1000 games kB"] = static_cast<double>(end);
        state.counters["growth kB"] = static_cast<double>(end - warm);
        // A leak of even a few bytes a frame would show as megabytes by now.
        if (end - warm > 1024) state.SkipWithError("the memory grew by more than 1 MB over 900 games");
    }
}
BENCHMARK(BM_SimMemoryStaysFlat)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
