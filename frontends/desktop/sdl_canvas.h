#pragma once
// The canvas on an SDL renderer. Art is rasterised from SVG at the window's real pixel
// size, so it is sharp on any screen, and again when that size changes; text is
// rendered at the same scale.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <tuple>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/canvas.h"
#include "platform/letterbox.h"

namespace tk {

class SdlCanvas final : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::string assetDir);
    ~SdlCanvas() override;

    // Loads every image and font once, so a missing or broken file is found at start-up.
    // Gives false with a message naming the file.
    bool checkAssets(std::string& error);
    // Follows the renderer's output size; rasterises again when the scale changes.
    void resize(int pixelWidth, int pixelHeight);
    const Letterbox& letterbox() const { return box_; }
    void beginFrame();
    void endFrame();

    void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY, double angle,
               Color tint, double alpha) override;
    double runWidth(const TextStyle& style, std::string_view run) override;
    double lineHeight(FontRole role) override;
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                 double alpha) override;
    void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) override;
    void rectOutline(const Box& box, double thickness, Color color, double alpha) override;
    void thickPolyline(const ThickPolyline& line, Color color, double alpha) override;

private:
    SDL_Texture* frameTexture(const ImageInfo& info, int frame, std::string* error = nullptr);
    // A font at the pixel size of a style, with how much its rendering is scaled to
    // reach that size (only a bitmap font, the colour emoji, is not 1).
    struct OpenFont {
        TTF_Font* font = nullptr;
        double drawScale = 1;
        bool colour = false;
    };
    OpenFont font(const TextStyle& style, std::string* error = nullptr);
    void clearCaches();
    void fillTriangles(const std::vector<SDL_Vertex>& v);
    SDL_Vertex vertex(double lx, double ly, Color c, double alpha) const;
    void disc(std::vector<SDL_Vertex>& out, Point centre, double r, Color c, double alpha) const;

    SDL_Renderer* renderer_;
    std::string assetDir_;
    Letterbox box_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    int maxTexture_ = 8192;
    std::map<std::pair<std::string, int>, SDL_Texture*> images_;
    std::map<std::tuple<std::string, int, bool>, OpenFont> fonts_;  // file, pixel size, right to left
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextTexture> texts_;
    std::uint64_t frameNo_ = 0;
};

}  // namespace tk
