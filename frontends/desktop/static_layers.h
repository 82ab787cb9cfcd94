#pragma once
// The part of the frame that stays put while something in front of it moves (the
// backdrop, the board and its squares under a tumbling die; the menu under the buddy),
// drawn once into a texture of the window's size and copied in as a whole on the frames
// after. Which part stays is found from the records themselves: the first records that
// the new frame shares with the one before. A frame whose first records differ from the
// texture's (a square that made way, another design) draws it afresh, so the picture is
// always the frame's own.
#include <SDL.h>

#include <cstddef>
#include <span>

#include "draw/draw_list.h"
#include "sdl_canvas.h"

namespace tk {

class StaticLayers {
public:
    StaticLayers(SDL_Renderer* renderer, Canvas& measure) : renderer_(renderer), kept_(measure) {}
    ~StaticLayers() { drop(); }
    StaticLayers(const StaticLayers&) = delete;
    StaticLayers& operator=(const StaticLayers&) = delete;

    // Draws frame (previous: the frame shown before it) on the canvas, between the
    // canvas's beginFrame and endFrame.
    void draw(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous);
    // The same, but only within these areas of the target (the rest of it already shows
    // the frame): each is cut out of the kept texture, or filled with the bars' colour,
    // and the records in front that reach into it drawn over it. Each area grows to hold
    // whole every record drawn into it (and ends within the target).
    void drawAreas(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous, std::span<SDL_Rect> areas);
    // The texture is no longer the picture of its records (the window's size changed,
    // the renderer lost its targets).
    void drop();
    std::size_t keptRecords() const { return texture_ ? count_ : 0; }

private:
    // Keeps the texture for the frame, or draws it afresh; the size of the target.
    void follow(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous);
    // Fewer records than this in common are drawn directly: the copy would cost as much.
    static constexpr std::size_t kMinRecords = 3;

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    DrawList kept_;         // the frame the texture was drawn from
    std::size_t count_ = 0;  // its first count_ records are in the texture
};

}  // namespace tk
