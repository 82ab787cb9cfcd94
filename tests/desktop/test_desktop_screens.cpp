// Every screen of the desktop program looks as in its reference picture (tests/data/screens,
// made by tests/make_screens.sh from the tree before the drawing was made faster): the
// same pixels, whatever the canvas now leaves undrawn. The art's own rasterising moves a
// smoothed edge by up to 2 steps of a channel from one run to the next (a large picture
// comes in bands or whole, as the threads find it), so a pixel counts as changed beyond
// that.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScreenRow {
    std::string name, screen, frame, script;
};

std::vector<ScreenRow> screenTable() {
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/tests/data/screens/screens.txt");
    std::vector<ScreenRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ScreenRow r;
        if (words >> r.name >> r.screen >> r.frame) {
            words >> r.script;
            rows.push_back(r);
        }
    }
    return rows;
}

// Pixels of which a colour channel differs by more than 2, of two pictures of one size.
long differingPixels(SDL_Surface* a, SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(pa[4 * x + c] - pb[4 * x + c]));
            n += most > 2;
        }
    }
    return n;
}

SDL_Surface* loadRgba(const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

TEST(DesktopScreens, EveryScreenLooksAsItsReference) {
    const auto rows = screenTable();
    ASSERT_GE(rows.size(), 7u) << "the table of screens is there";
    const fs::path dir = fs::temp_directory_path() / ("tapkeizer-screens-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path shot = dir / (r.name + ".png");
        fs::remove_all(dir / "data");
        std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME=" + (dir / "cache").string() +
                          " " + TK_DESKTOP_BIN + " --data-dir " + (dir / "data").string() + " --seed 5 --window 640x360" +
                          " --screen " + r.screen + " --screenshot " + shot.string() + " --frames " + r.frame;
        if (!r.script.empty()) cmd += " --script " + std::string(TK_SOURCE_DIR) + "/" + r.script;
        cmd += " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        SDL_Surface* got = loadRgba(shot);
        SDL_Surface* want = loadRgba(std::string(TK_SOURCE_DIR) + "/tests/data/screens/desktop-" + r.name + ".png");
        ASSERT_NE(got, nullptr);
        ASSERT_NE(want, nullptr);
        ASSERT_EQ(got->w, want->w);
        ASSERT_EQ(got->h, want->h);
        EXPECT_EQ(differingPixels(got, want), 0) << "the picture of " << r.name << " changed";
        SDL_FreeSurface(got);
        SDL_FreeSurface(want);
    }
    fs::remove_all(dir);
}

}  // namespace
