#pragma once
// The desktop program: a resizable SDL window showing the layout letterboxed, mouse and
// touch input (each finger numbered, the mouse finger 1), the game's logic at a fixed 30 frames per second.
#include <cstdint>
#include <optional>
#include <string>

namespace tk {

struct DesktopOptions {
    std::string dataDir;       // empty: SDL's pref path
    std::string assetDir;
    std::string scriptPath;
    std::string screenshotPath;
    std::string firstScreen;
    int language = 0;           // 1 Dutch, 2 English, 3 German, stored as the options keep it; 0 as stored
    int screenshotFrame = 0;
    int quitAfterPresents = 0;  // more than 0: end after that many frames, drawn anew or resting
    int windowWidth = 1280, windowHeight = 720;
    bool windowGiven = false;  // --window: the size is the player's, not fitted to the display
    bool fullscreen = false;
    std::optional<std::uint64_t> seed;
};

// Runs the program; gives its exit status.
int runDesktop(const DesktopOptions& options);

}  // namespace tk
