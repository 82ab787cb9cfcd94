// How long one frame of the board takes, and one drawing of it into a canvas that
// only measures: the game must stay far below a frame's 33 ms on a phone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/canvas.h"
#include "screens/game.h"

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
    game.world.start();
    for (int i = 0; i < 10; ++i) game.frame({});
    for (auto _ : state) game.frame({});
}
BENCHMARK(BM_BoardFrame);

void BM_BoardDraw(benchmark::State& state) {
    tk::Game game(benchServices());
    game.world.start();
    for (int i = 0; i < 10; ++i) game.frame({});
    NullCanvas canvas;
    for (auto _ : state) game.draw(canvas);
    benchmark::DoNotOptimize(canvas.calls);
}
BENCHMARK(BM_BoardDraw);

}  // namespace

BENCHMARK_MAIN();
