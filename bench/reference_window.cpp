// The yardsticks for the desktop program's start-up and idle cost: a bare SDL2 program
// that opens the same window the same way and presents once, then either ends
// (`present`), or sleeps to each 30 Hz tick, polling events, until it is closed (`tick`),
// or does the same and clears and presents the whole window at each tick (`redraw`:
// what a program that draws every frame whole costs at the least); `--quit-after N` ends
// a ticking program after N ticks, and a redrawing one then says when each frame went on
// screen, as the game does.
//   tapkeizer_reference present|tick|redraw [--window WxH] [--quit-after N]
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "present") != 0 && std::strcmp(argv[1], "tick") != 0 &&
                     std::strcmp(argv[1], "redraw") != 0)) {
        std::fprintf(stderr, "usage: tapkeizer_reference present|tick|redraw [--window WxH] [--quit-after N]\n");
        return 2;
    }
    const bool redrawing = std::strcmp(argv[1], "redraw") == 0;
    const bool ticking = redrawing || std::strcmp(argv[1], "tick") == 0;
    int w = 1280, h = 720;
    long ticks = 0;  // 0: until closed
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) continue;
        if (std::strcmp(argv[i], "--quit-after") == 0 && std::sscanf(argv[i + 1], "%ld", &ticks) == 1) continue;
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Tapkeizer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 20, 12, 8, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!ticking) {
        // As the game reports its first frame under --quit-after 1.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("presented frame 1 at %lld ns\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool quit = !ticking;
    for (long tick = 1; !quit; ++tick) {
        const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        const double wait = tick / 30.0 - now;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) quit = true;
        if (redrawing) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(20 + tick % 2), 12, 8, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            if (ticks > 0) {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("presented frame %ld at %lld ns\n", tick,
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
            }
        }
        if (ticks > 0 && tick >= ticks) quit = true;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
