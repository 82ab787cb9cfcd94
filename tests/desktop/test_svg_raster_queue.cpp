// The desktop's art rasterising: an image not rasterised yet is rasterised at its first
// use, the rest only once the background is let go, and a large picture cut in bands
// comes out as the whole one would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
}  // namespace tk
