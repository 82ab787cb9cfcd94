// How long one frame of the board takes, and one drawing of it into a canvas that
// only measures: the game must stay far below a frame's 33 ms on a phone. With the
// desktop front end built, also the drawing of the busiest board measured by the real
// canvas (SDL_ttf behind its width cache), as a ratio to the canvas that only counts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "bench_support.h"
#include "cards/open_card.h"
#include "draw/canvas.h"
#include "draw/draw_list.h"
#include "game/game.h"
#include "state/screen_names.h"

#ifdef TK_BENCH_SDL
#include <SDL.h>
#include <SDL_ttf.h>

#include "sdl_canvas.h"
#endif

// Every heap allocation of the program is counted, so a benchmark can report how many a
// frame makes.
namespace {

using tk::bench::NullCanvas;
using tk::bench::benchServices;
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// gcc takes these frees for a mismatch, not seeing that the operator new above is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// The board as the first screen (the program itself opens on the main menu).
void startOnBoard(tk::Game& game) {
    game.setFirstScreen(tk::screens::kBoard);
    game.world.start();
}

void BM_BoardFrame(benchmark::State& state) {
    tk::Game game(benchServices());
    startOnBoard(game);
    for (int i = 0; i < 10; ++i) game.frame({});
    for (auto _ : state) game.frame({});
}
BENCHMARK(BM_BoardFrame);

void BM_BoardDraw(benchmark::State& state) {
    tk::Game game(benchServices());
    startOnBoard(game);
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
tk::Services busyServices() {
    tk::Services services = benchServices();
    services.dataDir += "/busy";
    std::filesystem::create_directories(services.dataDir);
    std::ofstream(services.dataDir + "/data.ini") << "[settings]\naantalspelers = 5\n";
    return services;
}

void settleBusyBoard(tk::Game& game) {
    startOnBoard(game);
    for (int i = 0; i < 30; ++i) game.frame({});
    tk::openCardPanel(game.world, tk::CardPanelKind::question);
    for (int i = 0; i < 5; ++i) game.frame({});
}

void BM_BusyBoardFrame(benchmark::State& state) {
    tk::Game game(busyServices());
    settleBusyBoard(game);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.frame({});
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_BusyBoardFrame);

#ifdef TK_BENCH_SDL
// Drawing the busiest board into a draw list that measures its texts with the real
// canvas (an offscreen window at 1920 x 1080), timed in turn with the same drawing into
// the canvas that only counts, in the same run: ratio is real / null.
void BM_BusyBoardDrawRealCanvas(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    {
        tk::SdlCanvas canvas(renderer, TK_ASSET_DIR);
        canvas.resize(1920, 1080);
        tk::DrawList list(canvas);
        NullCanvas null;
        tk::Game game(busyServices());
        settleBusyBoard(game);
        list.clear();
        game.draw(list);  // the first drawing fills the caches
        using Clock = std::chrono::steady_clock;
        Clock::duration realTime{}, nullTime{};
        const long before = gAllocations.load();
        long frames = 0, nullAllocs = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            list.clear();
            game.draw(list);
            const auto t1 = Clock::now();
            const long mid = gAllocations.load();
            game.draw(null);
            const auto t2 = Clock::now();
            nullAllocs += gAllocations.load() - mid;
            realTime += t1 - t0;
            nullTime += t2 - t1;
            ++frames;
        }
        const double n = static_cast<double>(frames);
        state.counters["real_us"] = std::chrono::duration<double, std::micro>(realTime).count() / n;
        state.counters["null_us"] = std::chrono::duration<double, std::micro>(nullTime).count() / n;
        state.counters["ratio"] = std::chrono::duration<double>(realTime) / std::chrono::duration<double>(nullTime);
        state.counters["allocs/real"] = static_cast<double>(gAllocations.load() - before - nullAllocs) / n;
        benchmark::DoNotOptimize(null.calls);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}
BENCHMARK(BM_BusyBoardDrawRealCanvas)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
