#pragma once
// The picture of the night on the desktop: the core's drawing recorded in a draw list,
// replayed on a canvas of the picture's own size off screen, and kept as a PNG in the
// user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures).
#include <SDL.h>

#include <functional>
#include <string>

#include "draw/canvas.h"

namespace tk {

// The user's pictures folder, made when it is missing; empty when there is none to make.
std::string picturesFolder();

struct NightPictureMaker {
    SDL_Renderer* renderer = nullptr;  // set once the window draws
    std::string assetDir;
    // Draws the picture and keeps it as a new file; the file's whole path, or empty
    // (with the reason on stderr) when it could not be made or written.
    std::string save(const std::function<void(Canvas&)>& draw) const;
};

}  // namespace tk
