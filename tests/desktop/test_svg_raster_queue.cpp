// The desktop's art rasterising: an image not rasterised yet is rasterised at its first
// use, the rest only once the background is let go, a large picture cut in bands comes
// out as the whole one would, and a new window size while the threads work starts over
// cleanly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

#include "svg_raster_queue.h"

namespace tk {
namespace {

const std::string kArt = std::string(TK_SOURCE_DIR) + "/assets/img/";

// The largest difference of one colour channel between two surfaces of one size.
int largestDifference(SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x) most = std::max(most, std::abs(pa[x] - pb[x]));
    }
    return most;
}

TEST(SvgRasterQueue, AnImageIsRasterisedAtItsFirstUseAndTheRestOnlyInTheBackground) {
    SvgRasterQueue queue(2);
    queue.restart({{kArt + "coin.svg", 64, 64}, {kArt + "pion.svg", 40, 40}, {kArt + "die1.svg", 88, 88}}, 1);
    EXPECT_EQ(queue.scale(), 1);
    EXPECT_EQ(queue.pending(), 3u) << "nothing runs before it is asked for";
    SDL_Surface* pion = queue.take(1);
    ASSERT_NE(pion, nullptr) << SDL_GetError();
    EXPECT_EQ(pion->w, 40);
    EXPECT_EQ(pion->h, 40);
    SDL_FreeSurface(pion);
    SDL_Surface* again = queue.take(1);
    ASSERT_NE(again, nullptr) << "a job taken before is made again";
    EXPECT_EQ(again->w, 40);
    SDL_FreeSurface(again);
    EXPECT_EQ(queue.pending(), 2u);
    queue.startBackground();
    SDL_Surface* die = queue.take(2);  // ready, being worked on or rasterised here
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(die->w, 88);
    SDL_FreeSurface(die);
    SDL_Surface* coin = queue.take(0);
    ASSERT_NE(coin, nullptr);
    SDL_FreeSurface(coin);
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(queue.take(7), nullptr) << "no such job";

    // A new size starts over; a file that is not there gives nothing, with a reason.
    queue.restart({{kArt + "no_such_file.svg", 10, 10}}, 2);
    EXPECT_EQ(queue.take(0), nullptr);
    EXPECT_NE(std::string(SDL_GetError()), "");
}

TEST(SvgRasterQueue, APictureRasterisedInBandsIsTheWholePicture) {
    const SvgRasterQueue::Job job{kArt + "backdrop_board.svg", 1280, 720};
    SDL_Surface* whole = SvgRasterQueue::rasterise(job);
    ASSERT_NE(whole, nullptr) << SDL_GetError();
    SvgRasterQueue queue(3);
    queue.restart({job}, 1280.0 / 1920);
    queue.soon({0});
    SDL_Surface* banded = queue.take(0);
    ASSERT_NE(banded, nullptr);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    EXPECT_EQ(banded->format->format, whole->format->format);
    // Rounding at the bands' edges may move a channel by a step or two, never more.
    EXPECT_LE(largestDifference(whole, banded), 3);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
}

// A window dragged to new sizes while the threads rasterise the art of the old one: each
// size starts the queue over, the old art is thrown away as the threads finish it, and
// the art of the last size comes out whole, at that size. Run under ThreadSanitizer too.
TEST(SvgRasterQueue, ResizingWhileTheThreadsRasteriseGivesTheArtOfTheLastSize) {
    struct Art {
        const char* file;
        int width, height;  // layout pixels
    };
    const Art art[] = {
        {"backdrop_board.svg", 1920, 1080}, {"bord1.svg", 960, 960}, {"card_doe.svg", 1320, 780},
        {"win_panel.svg", 1120, 660},       {"coin.svg", 64, 64},    {"pion.svg", 80, 80},
        {"die1.svg", 176, 176},             {"glas3.svg", 96, 128},  {"sq_doe.svg", 96, 96},
        {"banner.svg", 720, 150},
    };
    auto jobsAt = [&](double scale) {
        std::vector<SvgRasterQueue::Job> jobs;
        for (const auto& a : art)
            jobs.push_back({kArt + a.file, std::max(1, static_cast<int>(std::lround(a.width * scale))),
                            std::max(1, static_cast<int>(std::lround(a.height * scale)))});
        return jobs;
    };
    auto sameSize = [](SDL_Surface* a, SDL_Surface* b) { return a->w == b->w && a->h == b->h; };
    SvgRasterQueue queue(3);
    double scale = 0;
    for (int size = 0; size < 8; ++size) {
        scale = 0.25 + 0.05 * size;
        queue.restart(jobsAt(scale), scale);
        queue.soon({0, 1});  // the first screen's backdrop and board, the large ones in bands
        queue.startBackground();
        if (size % 2 == 1 && size < 7) {
            // Some art is taken in between, as a frame drawn at that size would.
            SDL_Surface* coin = queue.take(4);
            SDL_Surface* alone = SvgRasterQueue::rasterise(jobsAt(scale)[4]);
            ASSERT_NE(coin, nullptr) << SDL_GetError();
            ASSERT_NE(alone, nullptr) << SDL_GetError();
            EXPECT_TRUE(sameSize(coin, alone)) << coin->w << " x " << coin->h << " at " << scale;
            SDL_FreeSurface(coin);
            SDL_FreeSurface(alone);
        }
    }
    const auto jobs = jobsAt(scale);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SDL_Surface* s = queue.take(i);
        SDL_Surface* alone = SvgRasterQueue::rasterise(jobs[i]);
        ASSERT_NE(s, nullptr) << jobs[i].path << ": " << SDL_GetError();
        ASSERT_NE(alone, nullptr) << jobs[i].path << ": " << SDL_GetError();
        // The art of the last size, as large as rasterising it alone makes it.
        EXPECT_TRUE(sameSize(s, alone)) << jobs[i].path << ": " << s->w << " x " << s->h;
        SDL_FreeSurface(s);
        SDL_FreeSurface(alone);
    }
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace tk
