#include "static_layers.h"

#include <algorithm>
#include <cmath>

namespace tk {

void StaticLayers::drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    count_ = 0;
}

void StaticLayers::follow(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous) {
    // Drawn where the frame goes: the window, or the picture a turned window shows.
    SDL_Texture* outer = SDL_GetRenderTarget(renderer_);
    int w = 0, h = 0;
    if (!outer || SDL_QueryTexture(outer, nullptr, nullptr, &w, &h) != 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The records that stayed since the previous frame; many more of them than the
    // texture holds draw it again, taking them in.
    const std::size_t still = frame.samePrefix(previous);
    if (texture_ && (w != width_ || h != height_ || frame.samePrefix(kept_) < count_ || still > count_ + 8)) drop();
    if (texture_ || still < kMinRecords || !SDL_RenderTargetSupported(renderer_)) return;
    // Drawn on the processor, in the format of what it is copied onto, so the copy moves
    // whole rows instead of converting each pixel.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software && outer) SDL_QueryTexture(outer, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = software ? SDL_RenderGetWindow(renderer_) : nullptr)
        format = SDL_GetWindowPixelFormat(window);
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture_ && SDL_SetRenderTarget(renderer_, texture_) == 0) {
        canvas.beginFrame();  // the letterbox bars, opaque
        frame.replay(canvas, 0, still);
        SDL_SetRenderTarget(renderer_, outer);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = w;
        height_ = h;
        kept_ = frame;
        count_ = still;
    } else {
        drop();
    }
}

void StaticLayers::draw(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous) {
    follow(canvas, frame, previous);
    if (!texture_) {
        frame.replay(canvas);
        return;
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    frame.replay(canvas, count_);
}

void StaticLayers::drawAreas(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous,
                             std::span<SDL_Rect> areas) {
    follow(canvas, frame, previous);
    const Letterbox& box = canvas.letterbox();
    const auto& records = frame.records();
    const std::size_t first = texture_ ? count_ : 0;
    auto device = [&](std::size_t i) {
        const Box b = frame.bounds(records[i]);
        const Point p = box.toWindow(b.left, b.top), q = box.toWindow(b.right, b.bottom);
        return SDL_Rect{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                        static_cast<int>(std::ceil(q.x) - std::floor(p.x)), static_cast<int>(std::ceil(q.y) - std::floor(p.y))};
    };
    // An image the renderer scales, cut by an area's edge, would be sampled a little
    // differently from the whole image (SDL's software renderer scales a clipped copy
    // from a rounded corner), so each area grows until it holds whole every record drawn
    // into it that is not copied pixel for pixel (the kept texture, an image at its
    // texture's own size).
    for (SDL_Rect& a : areas)
        for (bool grown = true; grown;) {
            grown = false;
            for (std::size_t i = first; i < records.size(); ++i) {
                const SDL_Rect r = device(i);
                SDL_Rect both;
                if (!SDL_IntersectRect(&a, &r, &both) || (both.w == r.w && both.h == r.h)) continue;
                if (canvas.clipsExactly(records[i])) continue;
                SDL_UnionRect(&a, &r, &a);
                grown = true;
            }
        }
    int w = 0, h = 0;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect all{0, 0, w, h};
    for (SDL_Rect& a : areas) SDL_IntersectRect(&a, &all, &a);
    for (const SDL_Rect& a : areas) {
        SDL_RenderSetClipRect(renderer_, &a);
        if (texture_) {
            SDL_RenderCopy(renderer_, texture_, &a, &a);
        } else {
            SDL_SetRenderDrawColor(renderer_, 20, 12, 8, 255);
            SDL_RenderFillRect(renderer_, &a);
        }
        for (std::size_t i = first; i < records.size(); ++i) {
            const SDL_Rect r = device(i);
            if (SDL_HasIntersection(&a, &r)) frame.replay(canvas, i, i + 1);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace tk
