/*
 * Renders a drawing off screen and stores it as a PNG under a name not yet taken. The folder is
 * settled first, so no texture or surface is made when there is nowhere to write. From there each
 * step runs only if the one before it worked, carried by the single flag ok. Success and failure
 * share the same ending, which frees surface and texture and gives the path or an empty string.
 */
#include "night_picture_file.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "look/night_picture.h"
#include "draw/draw_list.h"
#include "sdl_canvas.h"

namespace tk {

namespace {

// XDG_PICTURES_DIR="$HOME/Bilder" from user-dirs.dirs, with $HOME filled in; empty when
// the file does not name it.
std::string fromUserDirs(const std::string& home) {
    // A variable set to nothing counts as unset, so the file is then looked for under ~/.config.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With a home of /home/an, "$HOME/Bilder" loses its five-character prefix and becomes
        // /home/an/Bilder.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        // A relative or empty value is passed over and the reading goes on to later lines.
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}

}  // namespace

std::string picturesFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    std::string dir = fromUserDirs(home);
    if (dir.empty()) dir = std::string(home) + "/Pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The outcome of making the folder is judged here alone, so one that already existed is as
    // good as a new one.
    return std::filesystem::is_directory(dir, ec) ? dir : std::string();
}

std::string NightPictureMaker::save(const std::function<void(Canvas&)>& draw) const {
    const int w = static_cast<int>(kNightPictureWidth), h = static_cast<int>(kNightPictureHeight);
    const std::string dir = picturesFolder();
    if (!renderer || dir.empty()) {
        std::fprintf(stderr, "tapkeizer: no pictures folder to keep the picture of the night in\n");
        return {};
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    bool ok = target && pixels;
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    if (ok) {
        // A canvas of the picture's own size, so the window's letterbox plays no part.
        SdlCanvas canvas(renderer, assetDir);
        canvas.resize(w, h);
        DrawList list(canvas);
        draw(list);
        SDL_SetRenderTarget(renderer, target);
        canvas.beginFrame();
        list.replay(canvas);
        canvas.endFrame();
        // Reads from the current render target, so this must come before the window's target is
        // put back; the format is the surface's own, so its pitch fits.
        ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels->pixels, pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer, before);
    }
    // tapkeizer-avond-2027-01-04-2315.png, never over an earlier one.
    std::string path;
    if (ok) {
        const std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M", std::localtime(&now));
        // The first picture of a minute has no number, the second ends in "-2", up to "-999"; with
        // all of them taken the path stays empty and nothing is saved.
        for (int i = 1; i < 1000 && path.empty(); ++i) {
            const std::string name = dir + "/tapkeizer-avond-" + stamp + (i > 1 ? "-" + std::to_string(i) : "") + ".png";
            if (!std::filesystem::exists(name)) path = name;
        }
        // Written beside it under a name of its own, then renamed: a picture is whole or absent.
        const std::string temp = path + ".tmp" + std::to_string(::getpid());
        ok = !path.empty() && IMG_SavePNG(pixels, temp.c_str()) == 0 && std::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    if (!ok) std::fprintf(stderr, "tapkeizer: the picture of the night could not be kept: %s\n", SDL_GetError());
    if (pixels) SDL_FreeSurface(pixels);
    if (target) SDL_DestroyTexture(target);
    return ok ? path : std::string();
}

}  // namespace tk
