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
// placeholder in where the prompt offers one; the clipboard for a house-cards link. Tools: --script, --screenshot, --quit-after.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop_app.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tapkeizer [--fullscreen] [--data-dir DIR] [--seed N] [--window WxH] [--screen NAME]\n"
                 "                 [--script FILE] [--screenshot FILE --frames N] [--assets DIR] [--quit-after N]\n");
    return 2;
}

bool wholeNumber(const char* s, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(s, &end, 10);
    return end != s && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    tk::DesktopOptions o;
    o.assetDir = TK_ASSET_DIR;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a == "--data-dir" || a == "--seed" || a == "--script" || a == "--screenshot" ||
                                a == "--frames" || a == "--window" || a == "--screen" || a == "--assets" ||
                                a == "--quit-after";
        if (takesValue && i + 1 >= argc) return usage();
        unsigned long long n = 0;
        if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--data-dir") o.dataDir = argv[++i];
        else if (a == "--script") o.scriptPath = argv[++i];
        else if (a == "--screenshot") o.screenshotPath = argv[++i];
        else if (a == "--screen") o.firstScreen = argv[++i];
        else if (a == "--assets") o.assetDir = argv[++i];
        else if (a == "--seed") {
            if (!wholeNumber(argv[++i], n)) return usage();
            o.seed = n;
        } else if (a == "--frames") {
            if (!wholeNumber(argv[++i], n) || n > 10000000) return usage();
            o.screenshotFrame = static_cast<int>(n);
            framesGiven = true;
        } else if (a == "--quit-after") {
            if (!wholeNumber(argv[++i], n) || n < 1 || n > 10000000) return usage();
            o.quitAfterPresents = static_cast<int>(n);
        } else if (a == "--window") {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) return usage();
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            return usage();
        }
    }
    if (framesGiven != !o.screenshotPath.empty()) return usage();
    return tk::runDesktop(o);
}
