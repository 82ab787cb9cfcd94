// tapkeizer: the desktop program, on SDL2 (the contract: src/platform/frontend.h).
//
// Supplies: a resizable window with the letterboxed layout, sharp at any size (the SVG
// art rasterised at the window's pixel size), turned a quarter turn on a window taller
// than wide; text in the font roles with SDL_ttf from the system's font files, each run
// in its face's font (other alphabets, Arabic shaped right to left, CJK, colour emoji)
// on the role's baseline; the mouse and the first finger as the one pointer; Escape,
// Backspace and Android's back key as the back key, the developer keys; fullscreen on
// F11 or Alt+Enter; "data.ini", "pauze.dat" and "kaarten.json" in SDL's per-user folder, durable as each
// write returns; the clock seed; quit closes the window; the text prompt as an overlay
// in the game's style (prompt_overlay.h) that takes all input while it is open, with
// SDL text input and the input method's composition, and a button that puts a
// placeholder in where the prompt offers one; the clipboard for a house-cards link; the
// game's sound through SDL's own audio device (sdl_sound.h), silent while minimised or
// without a device. Tools: --script, --screenshot, --quit-after.
//
// Does not supply: vibration (a desktop has no motor to drive).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "desktop_app.h"

namespace {

const char* const kHelp =
    "Usage: tapkeizer [OPTION]...\n"
    "Tapkeizer, a party drinking board game for two to six players around one screen.\n"
    "\n"
    "  --fullscreen           start full screen (F11 or Alt+Enter toggles it)\n"
    "  --window WxH           the window's first size, 16 to 16384 pixels a side\n"
    "                         (16:9 fitted to the display unless given); it can be\n"
    "                         resized freely\n"
    "  --data-dir DIR         keep data.ini, pauze.dat and the game's other files in DIR\n"
    "                         instead of the user's data folder\n"
    "  --seed N               a fixed seed for the random source instead of the clock\n"
    "  --screen NAME          start on another screen than the main menu: menu, settings,\n"
    "                         game_settings, game_info, achievements, bordspel, minigame1,\n"
    "                         minigame2\n"
    "  --assets DIR           take the art from DIR instead of the installed art\n"
    "  --script FILE          feed a script of input into the window\n"
    "  --screenshot FILE      render frame N (given by --frames) to a PNG file and exit\n"
    "  --frames N             the frame that --screenshot renders, 0 to 10000000\n"
    "  --quit-after N         end once N frames were shown, 1 to 10000000, and print when each\n"
    "                         went on screen (nanoseconds of the system clock) and how long\n"
    "                         it took to make\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n";

int usage() {
    std::fputs("Try 'tapkeizer --help' for the options.\n", stderr);
    return 2;
}

int badOption(const std::string& option, const char* why) {
    std::fprintf(stderr, "tapkeizer: %s: %s\n", option.c_str(), why);
    return usage();
}

bool wholeNumber(const char* s, unsigned long long& out) {
    if (*s < '0' || *s > '9') return false;
    char* end = nullptr;
    out = std::strtoull(s, &end, 10);
    return end != s && *end == '\0';
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The art beside the program first (an install moved as a whole, or the build folder's
// own copy), then the prefix it was installed to.
std::string findAssets() {
    if (char* base = SDL_GetBasePath()) {
        const std::string here = base;
        SDL_free(base);
        for (const char* relative : {"assets", "../" TK_DATA_RELATIVE "/assets"})
            if (isFolder(here + relative + "/img")) return here + relative;
    }
    return TK_INSTALLED_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
    tk::DesktopOptions o;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("tapkeizer %s\n", TK_VERSION);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a == "--data-dir" || a == "--seed" || a == "--script" || a == "--screenshot" ||
                                a == "--frames" || a == "--window" || a == "--screen" || a == "--assets" ||
                                a == "--quit-after";
        if (takesValue && i + 1 >= argc) return badOption(a, "needs a value");
        unsigned long long n = 0;
        if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--data-dir") o.dataDir = argv[++i];
        else if (a == "--script") o.scriptPath = argv[++i];
        else if (a == "--screenshot") o.screenshotPath = argv[++i];
        else if (a == "--screen") o.firstScreen = argv[++i];
        else if (a == "--assets") o.assetDir = argv[++i];
        else if (a == "--seed") {
            if (!wholeNumber(argv[++i], n)) return badOption(a + " " + argv[i], "not a whole number");
            o.seed = n;
        } else if (a == "--frames") {
            if (!wholeNumber(argv[++i], n) || n > 10000000)
                return badOption(a + " " + argv[i], "not a whole number from 0 to 10000000");
            o.screenshotFrame = static_cast<int>(n);
            framesGiven = true;
        } else if (a == "--quit-after") {
            if (!wholeNumber(argv[++i], n) || n < 1 || n > 10000000)
                return badOption(a + " " + argv[i], "not a whole number from 1 to 10000000");
            o.quitAfterPresents = static_cast<int>(n);
        } else if (a == "--window") {
            int w = 0, h = 0;
            char rest = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384)
                return badOption(a + " " + argv[i], "not a size WxH from 16x16 to 16384x16384");
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowGiven = true;
        } else {
            return badOption(a, "unknown option");
        }
    }
    if (framesGiven && o.screenshotPath.empty()) return badOption("--frames", "needs --screenshot FILE");
    if (!framesGiven && !o.screenshotPath.empty()) return badOption("--screenshot", "needs --frames N");
    if (o.assetDir.empty()) o.assetDir = findAssets();
    return tk::runDesktop(o);
}
