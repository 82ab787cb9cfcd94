#include "static_layers.h"

namespace tk {

void StaticLayers::drop() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    count_ = 0;
}

void StaticLayers::draw(SdlCanvas& canvas, const DrawList& frame, const DrawList& previous) {
    // Drawn where the frame goes: the window, or the picture a turned window shows.
    SDL_Texture* outer = SDL_GetRenderTarget(renderer_);
    int w = 0, h = 0;
    if (!outer || SDL_QueryTexture(outer, nullptr, nullptr, &w, &h) != 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The records that stayed since the previous frame; many more of them than the
    // texture holds draw it again, taking them in.
    const std::size_t still = frame.samePrefix(previous);
    if (texture_ && (w != width_ || h != height_ || frame.samePrefix(kept_) < count_ || still > count_ + 8)) drop();
    if (!texture_) {
        if (still >= kMinRecords && SDL_RenderTargetSupported(renderer_)) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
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
    }
    if (!texture_) {
        frame.replay(canvas);
        return;
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    frame.replay(canvas, count_);
}

}  // namespace tk
