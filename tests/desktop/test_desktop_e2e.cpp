// The real desktop program in an offscreen window: a scripted throw, a screenshot of
// the right size that is not blank, and a clear refusal when an art file is missing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "state/house_link.h"
#include "state/house_pack.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesktopRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tapkeizer-desktop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // env: more variables for the program, "NAME=value NAME=value ".
    Result run(const std::string& args, const std::string& env = "") {
        // Leak reports of the system's graphics libraries are not ours to fix.
        // The art cache goes into the test's own folder, never the user's.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME=" +
                                (dir_ / "cache").string() + " " + env + std::string(TK_DESKTOP_BIN) +
                                " --data-dir " + (dir_ / "data").string() + " " + args + " >" + (dir_ / "out").string() +
                                " 2>" + (dir_ / "err").string();
        Result r;
        const int st = std::system(cmd.c_str());
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = slurp(dir_ / "out");
        r.err = slurp(dir_ / "err");
        return r;
    }
    fs::path dir_;
};

TEST_F(DesktopRun, ScriptedThrowAndScreenshot) {
    std::ofstream(dir_ / "throw.txt") << "frames 2\ntap dobbelsteen\ndump\nframes 6\n";
    const fs::path png = dir_ / "board.png";
    const Result r = run("--seed 9 --screen bordspel --window 640x360 --script " + (dir_ / "throw.txt").string() + " --screenshot " +
                         png.string() + " --frames 12");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Roll\":"), std::string::npos) << "the script's dump reached stdout";
    EXPECT_EQ(r.out.find("\"Roll\":0"), std::string::npos) << "the die was thrown";

    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 360);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    std::set<Uint32> colours;
    for (int y = 0; y < rgba->h; y += 3)
        for (int x = 0; x < rgba->w; x += 3)
            colours.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4));
    EXPECT_GT(colours.size(), 200u) << "the picture shows the board, not a blank window";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

using namespace tk;

// SHARE on the house-cards screen shows the link's QR code; Debian's zbar reads it
// back from the screenshot as the very link a paste would take.
TEST_F(DesktopRun, TheSharedLinksQrCodeReadsBackAsTheLink) {
    fs::create_directories(dir_ / "data");
    HousePack pack;
    pack.mode = HouseMode::mixed;
    pack.cards = {{HouseKind::opdrachten, 0, "{naam} doet de robotdans met {ander}."},
                  {HouseKind::vragen, 1, "Wat zou {naam} nooit doen? \xF0\x9F\x8D\xBA"}};
    std::ofstream(dir_ / "data" / "kaarten.json") << houseCardsText(pack);
    std::ofstream(dir_ / "data" / "data.ini") << "[settings]\nwelkom = 1\n";
    std::ofstream(dir_ / "share.txt") << "frames 3\ntap house_share\nframes 2\ndump\n";
    const fs::path png = dir_ / "qr.png";
    const Result r = run("--seed 3 --screen eigen_kaarten --window 1920x1080 --script " + (dir_ / "share.txt").string() +
                         " --screenshot " + png.string() + " --frames 10");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"house_qr\""), std::string::npos) << "the QR panel shows";
    LinkProblem problem = LinkProblem::broken;
    const std::string link = houseLinkFragment(pack, problem);
    ASSERT_EQ(problem, LinkProblem::none);
    const std::string cmd = "zbarimg --raw -q " + png.string() + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string read;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) read.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << "zbar found a code";
    while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
    EXPECT_EQ(read, link);
    std::string detail;
    EXPECT_EQ(readHouseLink(read, problem, detail), pack) << detail;
}

// The win panel's picture of the night goes into the pictures folder that
// user-dirs.dirs names, as a whole 1920 x 1080 PNG under a name of its own.
TEST_F(DesktopRun, ThePictureOfTheNightGoesIntoThePicturesFolder) {
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "config");
    std::ofstream(dir_ / "data" / "data.ini") << "[settings]\nwelkom = 1\n";
    std::ofstream(dir_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (dir_ / "foto").string() << "\"\n";
    std::ofstream(dir_ / "win.txt") << "frames 3\nset glas2 0\nframes 3\ntap deel_avond\nframes 2\ntap deel_avond\nframes 2\n";
    const Result r = run("--seed 3 --screen bordspel --window 640x360 --script " + (dir_ / "win.txt").string() +
                             " --screenshot " + (dir_ / "shot.png").string() + " --frames 16",
                         "XDG_CONFIG_HOME=" + (dir_ / "config").string() + " ");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> kept;
    if (fs::is_directory(dir_ / "foto"))
        for (const auto& e : fs::directory_iterator(dir_ / "foto")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 2u) << "two taps, two pictures, none over the other";
    for (const auto& p : kept) {
        EXPECT_EQ(p.extension(), ".png");
        EXPECT_EQ(p.filename().string().rfind("tapkeizer-avond-", 0), 0u) << p;
        SDL_Surface* shot = IMG_Load(p.string().c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        EXPECT_EQ(shot->w, 1920);
        EXPECT_EQ(shot->h, 1080);
        SDL_FreeSurface(shot);
    }
}

Uint32 pixelAt(SDL_Surface* rgba, int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4);
}

TEST_F(DesktopRun, OddWindowsAndNamesDrawWithoutACrash) {
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "data.ini") << "[player]\nplayer1 = \"" << std::string(10000, 'W') << "\"\n"
                                              << "player2 = \"Zo\xC3\xAB \xF0\x9F\x8D\xBA#2\"\n";
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{200, 900}, Case{1800, 300}})
    for (const char* screen : {"bordspel", "settings"}) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + screen;
        const fs::path png = dir_ / (std::string(screen) + std::to_string(c.w) + ".png");
        const Result r = run("--seed 2 --screen " + std::string(screen) + " --window " + std::to_string(c.w) + "x" +
                             std::to_string(c.h) + " --screenshot " + png.string() + " --frames 3");
        ASSERT_EQ(r.status, 0) << size << ": " << r.err;
        SDL_Surface* shot = IMG_Load(png.string().c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.w);
        EXPECT_EQ(shot->h, c.h);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        // The layout fills the middle, never the bars' flat colour.
        const Uint8 flat[4] = {20, 12, 8, 255};
        Uint32 bar = 0;
        std::memcpy(&bar, flat, 4);
        EXPECT_NE(pixelAt(rgba, c.w / 2, c.h / 2), bar) << size;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

TEST_F(DesktopRun, OpensOnTheMainMenuAndTheOverlayDrawsOverTheSetUp) {
    // The script walks from the main menu to a name prompt; the picture shows it.
    std::ofstream(dir_ / "walk.txt") << "frames 1\ndump\ntap speel_spel\ntap naam_player1\ndump\n";
    const fs::path png = dir_ / "prompt.png";
    const Result r = run("--seed 3 --window 960x540 --script " + (dir_ / "walk.txt").string() + " --screenshot " +
                         png.string() + " --frames 8");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"screen\":\"menu\""), std::string::npos) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"caption\":\"Naam speler 1\""), std::string::npos);
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // The field in the middle of the overlay is its light cream.
    const Uint32 px = pixelAt(rgba, 480, 269);
    const Uint8* c = reinterpret_cast<const Uint8*>(&px);
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[1], 190);
    EXPECT_GT(c[2], 150);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST_F(DesktopRun, MissingArtIsNamedAtStartUp) {
    const fs::path assets = dir_ / "assets";
    fs::copy(fs::path(TK_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    fs::remove(assets / "img" / "die3.svg");
    const Result r = run("--assets " + assets.string() + " --screenshot " + (dir_ / "x.png").string() + " --frames 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("die3.svg"), std::string::npos) << r.err;

    std::ofstream(assets / "img" / "die3.svg") << "<svg this is not";
    const Result broken = run("--assets " + assets.string() + " --screenshot " + (dir_ / "x.png").string() + " --frames 1");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("die3.svg"), std::string::npos) << broken.err;
}

}  // namespace

namespace {

// A window taller than wide shows the same picture as a wide one, a quarter turn round:
// the portrait shot, turned back, matches the landscape shot pixel for pixel (near
// enough for the rasteriser's rounding), and not as it would unturned.
// A window wider or taller than 16:9 shows the backdrop beyond the frame, mirrored at
// its edge and a little darker: just outside the frame stands what stands just inside,
// dimmed, instead of a flat bar. The frame itself is the 16:9 picture as ever.
TEST_F(DesktopRun, BeyondTheFrameTheBackdropGoesOn) {
    struct Case {
        int w, h;
        bool sideBars;  // else above and below
    };
    // The minigames too: their street and their bar go on beyond the frame.
    for (const char* screen : {"menu", "minigame1", "minigame2"})
    for (const Case c : {Case{2340, 1080, true}, Case{1920, 1440, false}}) {
        const std::string size = std::string(screen) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
        const fs::path png = dir_ / (std::string(screen) + std::to_string(c.w) + ".png");
        fs::remove_all(dir_ / "data");
        ASSERT_EQ(run(std::string("--seed 4 --screen ") + screen + " --window " + std::to_string(c.w) + "x" +
                      std::to_string(c.h) + " --screenshot " + png.string() + " --frames 3").status, 0)
            << size;
        SDL_Surface* shot = IMG_Load(png.string().c_str());
        ASSERT_NE(shot, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        const int edge = c.sideBars ? (c.w - 1920) / 2 : (c.h - 1080) / 2;  // the frame's first row or column
        const Uint8* base = static_cast<const Uint8*>(rgba->pixels);
        auto at = [&](int along, int out) {  // out < 0: beyond the frame, mirrored
            const int x = c.sideBars ? edge + out : along, y = c.sideBars ? along : edge + out;
            return base + y * rgba->pitch + x * 4;
        };
        double error = 0;
        std::set<int> shades, insideShades;
        int n = 0;
        // Along the left edge down to the buttons' height, along the top edge over the
        // left coaster: backdrop only, on both sides of the edge.
        for (int along = 20; along < (c.sideBars ? 900 : 400); along += 7)
            for (int k = 0; k < 60; k += 3) {
                const Uint8* inside = at(along, k);
                const Uint8* beyond = at(along, -1 - k);
                for (int ch = 0; ch < 3; ++ch) {
                    const double dimmed = 0.7 * inside[ch] + 0.3 * (ch == 0 ? 20 : ch == 1 ? 10 : 5);
                    error += std::abs(beyond[ch] - dimmed);
                }
                shades.insert(beyond[0] / 8);
                insideShades.insert(static_cast<int>(0.7 * inside[0] + 0.3 * 20) / 8);
                ++n;
            }
        EXPECT_LT(error / (3 * n), 6) << size << ": the backdrop mirrored, dimmed";
        // As many shades as the picture has by that edge (a night sky has few): no flat bar.
        EXPECT_GE(shades.size(), std::min<std::size_t>(9, insideShades.size())) << size << ": no flat bar";
        EXPECT_GT(shades.size(), 1u) << size;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

TEST_F(DesktopRun, APortraitWindowShowsThePictureTurned) {
    const fs::path wide = dir_ / "wide.png", tall = dir_ / "tall.png";
    ASSERT_EQ(run("--seed 9 --screen bordspel --window 640x360 --screenshot " + wide.string() + " --frames 3").status, 0);
    fs::remove_all(dir_ / "data");
    ASSERT_EQ(run("--seed 9 --screen bordspel --window 360x640 --screenshot " + tall.string() + " --frames 3").status, 0);
    SDL_Surface* a = IMG_Load(wide.string().c_str());
    SDL_Surface* b = IMG_Load(tall.string().c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SDL_Surface* l = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* p = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(p->w, 360);
    ASSERT_EQ(p->h, 640);
    auto at = [](SDL_Surface* s, int x, int y) {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    };
    auto difference = [&](bool turnBack) {
        double sum = 0;
        int n = 0;
        for (int y = 4; y < 356; y += 8)
            for (int x = 4; x < 636; x += 8) {
                // Upright (x, y) shows at (360 - 1 - y, x) in the portrait window.
                const Uint8* u = at(l, x, y);
                const Uint8* t = turnBack ? at(p, 359 - y, x) : at(p, y, x);
                for (int c = 0; c < 3; ++c) sum += std::abs(int(u[c]) - int(t[c]));
                n += 3;
            }
        return sum / n;
    };
    const double turnedBack = difference(true), asIs = difference(false);
    EXPECT_LT(turnedBack, 12) << "the turned picture is the same picture";
    EXPECT_GT(asIs, 2 * turnedBack) << "and it is turned";
    SDL_FreeSurface(l);
    SDL_FreeSurface(p);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

// SDL's disk audio driver writes what the game plays into a file: sound after a throw
// with the sound toggle on, nothing but zeros with it off (the device runs all the
// same). Without any sound device the game starts, plays silently and says so once.
TEST_F(DesktopRun, SoundReachesTheDeviceOnlyWithTheToggleOn) {
    // Two seconds for the effects to be made (they are, on a thread of their own, as the
    // window opens), a throw, and the game goes on until it is told to end (SIGTERM,
    // which SDL turns into a quit).
    std::ofstream(dir_ / "throw.txt") << "frames 60\ntap dobbelsteen\nframes 100000\n";
    for (const char* geluid : {"1", "2"}) {
        SCOPED_TRACE(std::string("geluid ") + geluid);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "data.ini") << "[settings]\ngeluid = " << geluid << "\n";
        const fs::path raw = dir_ / (std::string("sound") + geluid + ".raw");
        const Result r = run("--seed 9 --screen bordspel --window 320x180 --script " + (dir_ / "throw.txt").string(),
                             "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() + " timeout --preserve-status -s TERM 6 ");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("no sound"), std::string::npos) << r.err;
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 48000u / 10 * 2) << "the device ran for a while";
        std::size_t loud = 0;
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const int v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (v != 0) ++loud;
            peak = std::max(peak, std::abs(v));
        }
        if (std::string(geluid) == "1") {
            EXPECT_GT(loud, 4800u) << "a tenth of a second of sound at least: the rattle and the hops";
            EXPECT_LT(peak, 32767) << "nothing clipped";
        } else {
            EXPECT_EQ(loud, 0u) << "pure silence";
        }
    }
    const Result silent = run("--seed 9 --screen bordspel --window 320x180 --quit-after 2", "SDL_AUDIODRIVER=nosuchdevice ");
    ASSERT_EQ(silent.status, 0) << silent.err;
    const auto first = silent.err.find("no sound");
    ASSERT_NE(first, std::string::npos) << silent.err;
    EXPECT_EQ(silent.err.find("no sound", first + 1), std::string::npos) << "said once";
}

}  // namespace

namespace {

// A screen at rest draws nothing new, and --quit-after still ends on time: the set-up
// screen and the information screen stand still after their first pictures.
TEST_F(DesktopRun, QuitAfterEndsOnAScreenAtRest) {
    for (const char* screen : {"settings", "game_info"}) {
        const Result r = run(std::string("--seed 3 --screen ") + screen + " --window 320x180 --quit-after 45",
                             "timeout --preserve-status -s KILL 20 ");
        EXPECT_EQ(r.status, 0) << screen << ": " << r.err;
        std::size_t presents = 0;
        for (std::size_t at = r.out.find("presented frame"); at != std::string::npos; at = r.out.find("presented frame", at + 1))
            ++presents;
        EXPECT_GE(presents, 1u) << screen;
        EXPECT_LT(presents, 45u) << screen << ": the screen rested for some of the frames";
    }
}

}  // namespace

#include "window_fit.h"

namespace {

// The first window fits the display's usable bounds at 16:9: the whole 1280 x 720 where
// there is room, less on a small display (never hanging off it), more on a large one,
// at most two thirds of its width.
TEST(FirstWindow, FitsTheDisplaysUsableBounds) {
    struct Case {
        int usableW, usableH;
        int w, h;
    };
    const Case cases[] = {
        {1920, 1040, 1280, 720},  // a common desktop, the taskbar taken off
        {1024, 576, 928, 522},    // a netbook: 1024 x 600 less a panel
        {1366, 728, 1200, 675},
        {2560, 1400, 1696, 954},  // two thirds of a large display
        {3840, 2100, 2560, 1440},
        {800, 1240, 784, 441},    // a display standing upright
        {100, 80, 1280, 720},     // bounds that make no sense: the usual size
    };
    for (const auto& c : cases) {
        const tk::WindowSize got = tk::firstWindowSize(c.usableW, c.usableH);
        EXPECT_EQ(got.width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(got.height, c.h) << c.usableW << "x" << c.usableH;
        if (c.usableW >= 160 + tk::kWindowFrameWidth) {
            EXPECT_LE(got.width + tk::kWindowFrameWidth, c.usableW);
            EXPECT_LE(got.height + tk::kWindowFrameHeight, c.usableH) << "the title bar on the display too";
            EXPECT_NEAR(static_cast<double>(got.width) / got.height, 16.0 / 9, 0.01);
        }
    }
}

}  // namespace
