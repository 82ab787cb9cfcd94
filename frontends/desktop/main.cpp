// tapkeizer: the desktop program, on SDL2 (the contract: src/engine/frontend.h).
//
// Supplies: a resizable window with the letterboxed layout, sharp at any size (the SVG
// art rasterised at the window's pixel size), turned a quarter turn on a window taller
// than wide; text in the font roles with SDL_ttf from the system's font files, each run
// in its face's font (other alphabets, Arabic shaped right to left, CJK, colour emoji)
// on the role's baseline; every touch finger with a number of its own, the mouse as finger 1; Escape,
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

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "desktop_app.h"
#include "game/screen_map.h"
#include "engine/command_line.h"

namespace {

constexpr std::array<tk::OptionSpec, 13> kOptions{{
    {"fullscreen", 0, false},
    {"window", 0, true},
    {"data-dir", 0, true},
    {"seed", 0, true},
    {"screen", 0, true},
    {"language", 0, true},
    {"assets", 0, true},
    {"script", 0, true},
    {"screenshot", 0, true},
    {"frames", 0, true},
    {"quit-after", 0, true},
    {"help", 'h', false},
    {"version", 'V', false},
}};

// The words of a text on lines that start in the help's second column.
std::string helpColumn(const std::string& text) {
    constexpr std::size_t kIndent = 25, kWidth = 90;
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && kIndent + line.size() + 1 + word.size() > kWidth) {
            out += line + "\n" + std::string(kIndent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line + "\n";
}

void printHelp() {
    std::string help =
        "Usage: tapkeizer [OPTION]...\n"
        "Tapkeizer, a party drinking board game for two to six players around one screen.\n"
        "\n"
        "  --fullscreen           start full screen (F11 or Alt+Enter toggles it)\n"
        "  --window WxH           the window's first size, 16 to 16384 pixels a side\n"
        "                         (16:9 fitted to the display unless given); it can be\n"
        "                         resized freely\n"
        "  --data-dir DIR         keep data.ini, pauze.dat and the game's other files in DIR\n"
        "                         instead of the user's data folder\n"
        "  --seed N               a fixed seed for the random source instead of the clock,\n"
        "                         0 to 18446744073709551615\n"
        "  --screen NAME          start on another screen than the main menu, one of\n";
    help += std::string(25, ' ') + helpColumn(tk::screenMapList());
    help +=
        "  --language LANG        play in nl (Dutch), en (English) or de (German), kept as\n"
        "                         the options screen keeps it\n"
        "  --assets DIR           take the art from DIR instead of the installed art\n"
        "  --script FILE          feed a script of input into the window\n"
        "  --screenshot FILE      render frame N (given by --frames) to a PNG file and exit\n"
        "  --frames N             the frame that --screenshot renders, 0 to 10000000\n"
        "  --quit-after N         end after N frames, 1 to 10000000, also on a screen at rest,\n"
        "                         and print when each went on screen (nanoseconds of the\n"
        "                         system clock) and how long it took to make\n"
        "  -h, --help             show this help and exit\n"
        "  -V, --version          show the version and exit\n"
        "\n"
        "An option's value may also follow an equals sign (--seed=14); -- ends the options.\n";
    std::fputs(help.c_str(), stdout);
}

int usage() {
    std::fputs("Try 'tapkeizer --help' for the options.\n", stderr);
    return 2;
}

int badOption(const std::string& what) {
    std::fprintf(stderr, "tapkeizer: %s\n", what.c_str());
    return usage();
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
        for (const char* relative : {"assets", TK_ASSETS_FROM_PROGRAM})
            if (isFolder(here + relative + "/img")) return here + relative;
    }
    return TK_INSTALLED_ASSETS;
}

// "WxH", each side a whole number from 16 to 16384.
bool windowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = tk::wholeNumber(std::string_view(text).substr(0, x), 16, 16384);
    const auto height = tk::wholeNumber(std::string_view(text).substr(x + 1), 16, 16384);
    if (!width || !height) return false;
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const tk::CommandLine line = tk::parseCommandLine(argc, argv, kOptions);
    if (!line.error.empty()) return badOption(line.error);
    if (line.has("help")) {
        printHelp();
        return 0;
    }
    if (line.has("version")) {
        std::printf("tapkeizer %s\n", TK_VERSION);
        return 0;
    }
    if (!line.operands.empty()) return badOption(line.operands.front() + ": not an option (the program takes no files)");
    tk::DesktopOptions o;
    bool framesGiven = false;
    for (const tk::GivenOption& a : line.options) {
        const std::string& v = a.value;
        if (a.name == "fullscreen") o.fullscreen = true;
        else if (a.name == "data-dir") o.dataDir = v;
        else if (a.name == "script") o.scriptPath = v;
        else if (a.name == "screenshot") o.screenshotPath = v;
        else if (a.name == "assets") o.assetDir = v;
        else if (a.name == "screen") {
            const auto names = tk::screenMapNames();
            if (std::find(names.begin(), names.end(), v) == names.end())
                return badOption(a.typed + ": no such screen (" + tk::screenMapList() + ")");
            o.firstScreen = v;
        } else if (a.name == "language") {
            if (v == "nl") o.language = 1;
            else if (v == "en") o.language = 2;
            else if (v == "de") o.language = 3;
            else return badOption(a.typed + ": not a language (nl, en or de)");
        } else if (a.name == "seed") {
            const auto n = tk::wholeNumber(v, 0, UINT64_MAX);
            if (!n) return badOption(tk::notWholeNumber(a, 0, UINT64_MAX));
            o.seed = *n;
        } else if (a.name == "frames") {
            const auto n = tk::wholeNumber(v, 0, 10000000);
            if (!n) return badOption(tk::notWholeNumber(a, 0, 10000000));
            o.screenshotFrame = static_cast<int>(*n);
            framesGiven = true;
        } else if (a.name == "quit-after") {
            const auto n = tk::wholeNumber(v, 1, 10000000);
            if (!n) return badOption(tk::notWholeNumber(a, 1, 10000000));
            o.quitAfterPresents = static_cast<int>(*n);
        } else if (a.name == "window") {
            if (!windowSize(v, o.windowWidth, o.windowHeight))
                return badOption(a.typed + ": not a size WxH from 16x16 to 16384x16384");
            o.windowGiven = true;
        }
    }
    if (framesGiven && o.screenshotPath.empty()) return badOption("--frames: needs --screenshot FILE");
    if (!framesGiven && !o.screenshotPath.empty()) return badOption("--screenshot: needs --frames N");
    if (o.assetDir.empty()) o.assetDir = findAssets();
    return tk::runDesktop(o);
}
