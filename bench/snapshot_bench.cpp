// How the snapshot loader's cost grows with what a damaged "pauze.dat" holds: refusing
// 2N empty objects in a list against N (a loader linear in its input gives 2), and a
// 64 MB file against a plain parse of the same bytes, each pair timed in turn in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_support.h"
#include "game/game.h"
#include "state/snapshot.h"

namespace {

using tk::bench::NullCanvas;
using tk::bench::benchServices;

using Clock = std::chrono::steady_clock;

std::string emptyObjects(std::size_t n) {
    std::string text = R"({"format":"tapkeizer-snapshot","version":1,"elements":[)";
    for (std::size_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
}

// Element-like objects with a long text each, up to just below the loader's size cap.
std::string largeSnapshot() {
    std::string text = R"({"format":"tapkeizer-snapshot","version":1,"screen":"bordspel","elements":[)";
    const std::string element = R"({"kind":"dobbelsteen","x":960,"y":540,"fields":{"note":")" + std::string(400, 'x') + "\"}}";
    while (text.size() + 2 * element.size() + 4 < tk::kSnapshotMaxBytes) text += element + ",";
    text += element;
    return text + "]}";
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SnapshotRefuseEmptyObjects(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string once = emptyObjects(n), twice = emptyObjects(2 * n);
    tk::Game game(benchServices());
    game.world.start();
    Clock::duration onceTime{}, twiceTime{};
    std::string error;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(tk::readSnapshot(once, game.world, error).has_value());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(tk::readSnapshot(twice, game.world, error).has_value());
        twiceTime += Clock::now() - t1;
        onceTime += t1 - t0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["n_ms"] = seconds(onceTime) * 1000 / runs;
    state.counters["2n_ms"] = seconds(twiceTime) * 1000 / runs;
    state.counters["ratio"] = seconds(twiceTime) / seconds(onceTime);
}
BENCHMARK(BM_SnapshotRefuseEmptyObjects)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotLoad64MB(benchmark::State& state) {
    const std::string text = largeSnapshot();
    tk::Game game(benchServices());
    game.world.start();
    Clock::duration loadTime{}, parseTime{};
    std::string error;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(tk::readSnapshot(text, game.world, error).has_value());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false).is_discarded());
        parseTime += Clock::now() - t1;
        loadTime += t1 - t0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["load_ms"] = seconds(loadTime) * 1000 / runs;
    state.counters["parse_ms"] = seconds(parseTime) * 1000 / runs;
    state.counters["ratio"] = seconds(loadTime) / seconds(parseTime);
}
BENCHMARK(BM_SnapshotLoad64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
