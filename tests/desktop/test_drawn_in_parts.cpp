// A frame drawn only where it changed is the frame drawn whole, pixel for pixel, with the
// desktop's own canvas on SDL's software renderer: the main menu at 1920 x 1080 for two
// seconds, the scaled buddy moving beside its scaled bubble, where a changed area cuts
// the bubble's picture.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "../driver.h"
#include "draw/changed_areas.h"
#include "draw/draw_list.h"
#include "sdl_canvas.h"
#include "static_layers.h"

namespace tk {
namespace {

using test::Driver;

// Leaves target bound as the render target, so a caller that draws afterwards must bind its own
// first. The null rectangle reads the whole target, and each row is 1920 pixels of 4 bytes.
std::vector<Uint32> pixels(SDL_Renderer* renderer, SDL_Texture* target) {
    SDL_SetRenderTarget(renderer, target);
    std::vector<Uint32> out(1920 * 1080);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), 1920 * 4);
    return out;
}

TEST(DrawnInParts, IsTheFrameDrawnWhole) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    SDL_Texture* parts = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    SDL_Texture* whole = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    ASSERT_TRUE(parts && whole) << SDL_GetError();
    {
        SdlCanvas canvas(renderer, std::string(TK_SOURCE_DIR) + "/assets");
        canvas.resize(1920, 1080);
        StaticLayers layers(renderer, canvas);
        Driver d(5, "[settings]\nwelkom = 1\n");  // the first start's notice seen: the buddy talks
        d.start(screens::kMenu);
        DrawList shown(canvas), next(canvas);
        ChangedAreas areas;
        int drawnInParts = 0;
        for (int frame = 0; frame < 60; ++frame) {
            d.frames(1);
            next.clear();
            d.game->draw(next);
            // In parts, as the window draws it: only the changed areas, on whole pixels,
            // a pixel larger all round.
            SDL_SetRenderTarget(renderer, parts);
            areas.find(shown, next);
            if (frame == 0 || areas.whole()) {
                canvas.beginFrame();
                layers.draw(canvas, next, shown);
                canvas.endFrame();
            } else if (!areas.none()) {
                std::array<SDL_Rect, ChangedAreas::kMaxBoxes> rects{};
                std::size_t count = 0;
                for (const Box& b : areas.boxes()) {
                    const Point p = canvas.letterbox().toWindow(b.left, b.top);
                    const Point q = canvas.letterbox().toWindow(b.right, b.bottom);
                    const int x0 = std::clamp(static_cast<int>(std::floor(p.x)) - 1, 0, 1920);
                    const int y0 = std::clamp(static_cast<int>(std::floor(p.y)) - 1, 0, 1080);
                    const int x1 = std::clamp(static_cast<int>(std::ceil(q.x)) + 1, 0, 1920);
                    const int y1 = std::clamp(static_cast<int>(std::ceil(q.y)) + 1, 0, 1080);
                    if (x1 > x0 && y1 > y0) rects[count++] = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
                }
                canvas.beginAreas();
                layers.drawAreas(canvas, next, shown, std::span<SDL_Rect>(rects.data(), count));
                canvas.endFrame();
                ++drawnInParts;
            }
            // Whole: every record, on a fresh picture.
            SDL_SetRenderTarget(renderer, whole);
            canvas.beginFrame();
            next.replay(canvas);
            canvas.endFrame();
            const std::vector<Uint32> a = pixels(renderer, parts), b = pixels(renderer, whole);
            std::size_t differ = 0;
            for (std::size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0xffffff) != (b[i] & 0xffffff);
            ASSERT_EQ(differ, 0u) << "frame " << frame;
            next.swapRecords(shown);
        }
        EXPECT_GT(drawnInParts, 30) << "the buddy moves: most frames are drawn in parts";
        SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_DestroyTexture(parts);
    SDL_DestroyTexture(whole);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}

}  // namespace
}  // namespace tk
