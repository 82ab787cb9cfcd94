// How long one frame of the board takes, and one drawing of it into a canvas that
// only measures: the game must stay far below a frame's 33 ms on a phone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "cards/open_card.h"
#include "platform/canvas.h"
#include "screens/game.h"
#include "screens/screen_names.h"

// Every heap allocation of the program is counted, so a benchmark can report how many a
// frame makes.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class NullCanvas final : public tk::Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, tk::Color, double) override { ++calls; }
    double runWidth(const tk::TextStyle&, std::string_view s) override { return 20.0 * static_cast<double>(s.size()); }
    double lineHeight(tk::FontRole) override { return 40; }
    void textRun(const tk::TextStyle&, std::string_view, double, double, tk::Color, double) override { ++calls; }
    void circleOutline(double, double, double, double, tk::Color, double) override { ++calls; }
    void rectOutline(const tk::Box&, double, tk::Color, double) override { ++calls; }
    void thickPolyline(const tk::ThickPolyline&, tk::Color, double) override { ++calls; }
    long calls = 0;
};

tk::Services benchServices() {
    const auto dir = std::filesystem::temp_directory_path() / "tapkeizer-bench";
    std::filesystem::create_directories(dir);
    tk::Services s;
    s.dataDir = dir.string();
    s.clockSeed = [] { return 42; };
    return s;
}

void BM_BoardFrame(benchmark::State& state) {
    tk::Game game(benchServices());
    game.setFirstScreen(tk::screens::kBoard);  // the program itself opens on the main menu
    game.world.start();
    for (int i = 0; i < 10; ++i) game.frame({});
    for (auto _ : state) game.frame({});
}
BENCHMARK(BM_BoardFrame);

void BM_BoardDraw(benchmark::State& state) {
    tk::Game game(benchServices());
    game.setFirstScreen(tk::screens::kBoard);  // the program itself opens on the main menu
    game.world.start();
    for (int i = 0; i < 10; ++i) game.frame({});
    NullCanvas canvas;
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.draw(canvas);
        ++frames;
    }
    state.counters["allocs/draw"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    benchmark::DoNotOptimize(canvas.calls);
}
BENCHMARK(BM_BoardDraw);

// The busiest board: six seats, a settled ring and a card open.
void BM_BusyBoardFrame(benchmark::State& state) {
    tk::Services services = benchServices();
    services.dataDir += "/busy";
    std::filesystem::create_directories(services.dataDir);
    std::ofstream(services.dataDir + "/data.ini") << "[settings]\naantalspelers = 5\n";
    tk::Game game(services);
    game.setFirstScreen(tk::screens::kBoard);
    game.world.start();
    for (int i = 0; i < 30; ++i) game.frame({});
    tk::openCardPanel(game.world, tk::CardPanelKind::question);
    for (int i = 0; i < 5; ++i) game.frame({});
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.frame({});
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_BusyBoardFrame);

}  // namespace

BENCHMARK_MAIN();
