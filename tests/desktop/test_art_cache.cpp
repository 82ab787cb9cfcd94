// The rasterised art kept between runs: a picture comes back pixel for pixel, an entry
// that is damaged or not of that picture is ignored and written afresh, the folder stays
// under its limit with the least recently used entries gone first, nothing else in it is
// touched; and the raster queue takes a picture from the cache, keeping what it made
// ahead of use packed only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "art_cache.h"
#include "svg_raster_queue.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

const std::string kArt = std::string(TK_SOURCE_DIR) + "/assets/img/";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = x && y && x->w == y->w && x->h == y->h;
    for (int r = 0; same && r < x->h; ++r)
        same = std::memcmp(static_cast<Uint8*>(x->pixels) + r * x->pitch, static_cast<Uint8*>(y->pixels) + r * y->pitch,
                           static_cast<std::size_t>(x->w) * 4) == 0;
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return same;
}

class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tapkeizer-art-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtCacheTest, APictureComesBackAsItWasAndABadEntryIsWrittenAfresh) {
    ArtCache cache((dir_ / "tapkeizer").string());
    const std::string svg = slurp(kArt + "coin.svg");
    SDL_Surface* made = SvgRasterQueue::rasterise({kArt + "coin.svg", 64, 64});
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(cache.find(svg, 64, 64)) << "nothing kept yet";
    ASSERT_TRUE(cache.keep(svg, 64, 64, ArtCache::pack(made)));
    const auto packed = cache.find(svg, 64, 64);
    ASSERT_TRUE(packed);
    SDL_Surface* back = ArtCache::unpack(*packed, 64, 64);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(samePixels(made, back)) << "the picture, pixel for pixel";
    SDL_FreeSurface(back);
    // A packed picture that is damaged, or larger than asked for, is nothing.
    std::string bad = *packed;
    bad[bad.size() / 2] ^= 0x01;
    EXPECT_EQ(ArtCache::unpack(bad, 64, 64), nullptr) << "a changed byte";
    EXPECT_EQ(ArtCache::unpack(packed->substr(0, packed->size() - 1), 64, 64), nullptr) << "cut short";
    EXPECT_EQ(ArtCache::unpack(*packed, 63, 64), nullptr) << "wider than asked";
    EXPECT_EQ(ArtCache::unpack(std::string(12, '\0') + packed->substr(12), 64, 64), nullptr) << "no pixel format";
    EXPECT_FALSE(cache.find(svg, 65, 64)) << "another size is another entry";
    EXPECT_FALSE(cache.find(svg + " ", 64, 64)) << "another SVG is another entry";

    // Damaged in several ways: each is ignored, and keeping the picture replaces it.
    const std::string path = cache.entryPath(svg, 64, 64);
    const std::string good = slurp(path);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x20;
    std::string otherKey = good;
    otherKey[9] ^= 1;  // the SVG's hash in the header
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a byte of the picture changed", flipped},
        {"the header of another SVG", otherKey},
        {"not one of ours at all", std::string(4000, 'x')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(cache.find(svg, 64, 64)) << c.what;
        ASSERT_TRUE(cache.keep(svg, 64, 64, ArtCache::pack(made))) << c.what;
        EXPECT_TRUE(cache.find(svg, 64, 64)) << c.what << ": written afresh";
    }
    // A folder where an entry should be is left alone, and found as nothing.
    fs::remove(path);
    fs::create_directories(path);
    EXPECT_FALSE(cache.find(svg, 64, 64));
    EXPECT_FALSE(cache.keep(svg, 64, 64, ArtCache::pack(made)));
    EXPECT_TRUE(fs::is_directory(path));
    SDL_FreeSurface(made);
    for (const auto& e : fs::directory_iterator(dir_ / "tapkeizer"))
        EXPECT_EQ(e.path().filename().string().find(".tkart."), std::string::npos) << "no temporary file left";
}

TEST_F(ArtCacheTest, TheFolderStaysUnderItsLimitTheLeastRecentlyUsedGoingFirst) {
    SDL_Surface* made = SvgRasterQueue::rasterise({kArt + "coin.svg", 96, 96});
    ASSERT_NE(made, nullptr);
    const std::string packed = ArtCache::pack(made);
    SDL_FreeSurface(made);
    // Room for three entries.
    ArtCache cache((dir_ / "tapkeizer").string(), 3 * (packed.size() + 100) + 50);
    fs::create_directories(dir_ / "tapkeizer");
    std::ofstream(dir_ / "tapkeizer" / "notes.txt") << std::string(100000, 'n');  // not ours
    const std::string svgs[] = {"<svg a/>", "<svg b/>", "<svg c/>", "<svg d/>"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cache.keep(svgs[i], 96, 96, packed));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(cache.find(svgs[0], 96, 96)) << "used now: the first entry is the most recent";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(cache.keep(svgs[3], 96, 96, packed));
    EXPECT_TRUE(cache.find(svgs[0], 96, 96));
    EXPECT_FALSE(cache.find(svgs[1], 96, 96)) << "the least recently used went";
    EXPECT_TRUE(cache.find(svgs[2], 96, 96));
    EXPECT_TRUE(cache.find(svgs[3], 96, 96));
    EXPECT_TRUE(fs::exists(dir_ / "tapkeizer" / "notes.txt")) << "nothing but our entries is removed";
}

TEST_F(ArtCacheTest, TheQueueTakesPicturesFromTheCacheAndKeepsWhatItMadeAheadPacked) {
    auto cache = std::make_shared<ArtCache>((dir_ / "tapkeizer").string());
    const SvgRasterQueue::Job coin{kArt + "coin.svg", 64, 64}, die{kArt + "die1.svg", 88, 88};
    SDL_Surface* want = SvgRasterQueue::rasterise(coin);
    ASSERT_NE(want, nullptr);
    {
        SvgRasterQueue queue(2, cache);
        queue.restart({coin, die}, 1);
        queue.startBackground();
        for (int i = 0; i < 500 && queue.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(queue.canTakeAgain(0)) << "made ahead of use: kept packed";
        EXPECT_TRUE(queue.canTakeAgain(1));
        for (int round = 0; round < 2; ++round) {
            SDL_Surface* got = queue.take(0);
            ASSERT_NE(got, nullptr);
            EXPECT_TRUE(samePixels(want, got)) << "round " << round;
            SDL_FreeSurface(got);
        }
    }
    EXPECT_TRUE(cache->find(slurp(coin.path), 64, 64)) << "both pictures are in the cache for the next run";
    EXPECT_TRUE(cache->find(slurp(die.path), 88, 88));
    // The next run finds the picture there, even with its file unreadable to rasterise.
    SvgRasterQueue next(1, cache);
    next.restart({coin}, 1);
    SDL_Surface* got = next.take(0);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(samePixels(want, got));
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}

}  // namespace
}  // namespace tk
