#pragma once
// The canvas on an SDL renderer. Art is rasterised from SVG at the window's real pixel
// size, so it is sharp on any screen, and again when that size changes; text is
// rendered at the same scale.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <tuple>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/assets.h"
#include "draw/canvas.h"
#include "draw/draw_list.h"
#include "typeset/font_roles.h"
#include "draw/letterbox.h"
#include "typeset/text_width_cache.h"
#include "run_shaper.h"
#include "svg_raster_queue.h"

namespace tk {

class SdlCanvas final : public Canvas {
public:
    // rasters: art already being rasterised for this window (see artJobs), or none.
    SdlCanvas(SDL_Renderer* renderer, std::string assetDir, std::unique_ptr<SvgRasterQueue> rasters = nullptr);

    // The rasterising jobs of all the art at a scale, one per frame of each image in the
    // manifest's order (firstJob: each image's first), for a queue started before the
    // window is open; artJob names an image frame's job (SIZE_MAX for none).
    static constexpr int kGuessedMaxTexture = 8192;
    static std::vector<SvgRasterQueue::Job> artJobs(const std::string& assetDir, double scale,
                                                    int maxTexture = kGuessedMaxTexture,
                                                    std::vector<std::size_t>* firstJob = nullptr);
    static std::size_t artJob(const std::string& image, int frame);
    ~SdlCanvas() override;

    // Reads every image without rasterising it (checkArt, before there is a window) and
    // opens every font (checkAssets), so a missing or broken file is found at start-up.
    // Give false with a message naming the file.
    static bool checkArt(const std::string& assetDir, std::string& error);
    bool checkAssets(std::string& error);
    // Lets the art not drawn yet be rasterised in the background (once the first frame
    // is on screen).
    void rasteriseInBackground() { rasters_->startBackground(); }
    // Has the images of a frame about to be drawn that are not rasterised yet begin at
    // once, side by side, rather than one after the other as the frame reaches them.
    void prepare(const DrawList& frame);
    // Frames neither drawn yet nor rasterised in the background.
    std::size_t artPending() const { return rasters_->pending(); }
    // Follows the renderer's output size; rasterises again when the scale changes.
    void resize(int pixelWidth, int pixelHeight);
    const Letterbox& letterbox() const { return box_; }
    void beginFrame();
    // Starts a frame that is drawn only in parts (the target keeps the rest).
    void beginAreas() { ++frameNo_; }
    void endFrame();
    // Whether an image record cut by a clipping rectangle draws inside it exactly the
    // pixels it draws whole: one copied at its texture's own size (a texture at its
    // drawn size, or one scaled once to it) is; one the renderer scales, turns or flips
    // as it draws is not known to be.
    bool clipsExactly(const DrawRecord& r);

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
    // job: set to the image frame's art job.
    SDL_Texture* frameTexture(const ImageInfo& info, int frame, std::string* error = nullptr,
                              std::size_t* job = nullptr);
    // A font at the pixel size of a style, with how much its rendering is scaled to
    // reach that size (only a bitmap font, the colour emoji, is not 1).
    struct OpenFont {
        TTF_Font* font = nullptr;
        double drawScale = 1;
        bool colour = false;
    };
    OpenFont font(const TextStyle& style, std::string* error = nullptr);
    // The font one piece of a run is drawn in (run_shaper.h): its direction and script
    // set for the shaper, a fallback face scaled to the role face's cap height.
    OpenFont pieceFont(const TextStyle& style, const ShapedPiece& piece);
    OpenFont openFont(const std::string& path, int index, int px, bool rightToLeft, const std::string& script,
                      bool colour, int capHeight, std::string* error);
    const std::vector<ShapedPiece>& pieces(const TextStyle& style, std::string_view run);
    // The height of a capital H in a font, in pixels; 0 when it has none.
    static int capHeight(TTF_Font* font);
    // Draws one piece with its left end at (left, top) and gives its advance in layout pixels.
    double drawPiece(const OpenFont& f, const std::string& text, double left, double top, double rise, Color color,
                     double alpha);
    void clearCaches();
    void queueArt();
    void fillTriangles(const std::vector<SDL_Vertex>& v);
    SDL_Vertex vertex(double lx, double ly, Color c, double alpha) const;
    void disc(std::vector<SDL_Vertex>& out, Point centre, double r, Color c, double alpha) const;

    SDL_Renderer* renderer_;
    std::string assetDir_;
    Letterbox box_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    int maxTexture_ = 8192;
    // Per art job (an image's frame), its texture once drawn. Textures not drawn for a
    // while are let go, least recently drawn first, once they hold more than the budget
    // and their picture can be taken again from its packed copy: art not on screen is not held
    // as pixels.
    struct ArtTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    static constexpr std::size_t kArtBudgetBytes = 48u << 20;
    std::vector<ArtTexture> images_;
    std::size_t imageBytes_ = 0;
    void letArtGo();
    // With SDL's software renderer an image drawn at another size than its texture's is
    // scaled once, into a texture of the size it is drawn at, and that is drawn: the
    // renderer would scale it through a surface it makes and frees at every drawing. The
    // pixels are the ones that scaling gives (the same stretch, then the same blend).
    // Kept while drawn, least recently drawn out first above their budget.
    struct StretchedTexture {
        std::size_t job = 0;
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kStretchedBudgetBytes = 24u << 20;
    std::vector<StretchedTexture> stretched_;
    std::size_t stretchedBytes_ = 0;
    bool software_ = false;
    SDL_Texture* stretchedTexture(std::size_t job, SDL_Texture* source, int w, int h);
    SDL_Texture* findStretched(std::size_t job, int w, int h);
    std::vector<std::size_t> preparing_;  // the jobs prepare() asks for
    // Lets the scaled textures of a job go (SIZE_MAX: of every job).
    void dropStretched(std::size_t job);
    // file, face index, pixel size, right to left, script
    std::map<std::tuple<std::string, int, int, bool, std::string>, OpenFont> fonts_;
    std::map<std::tuple<std::string, Face, bool>, std::vector<ShapedPiece>> pieces_;  // run, face, direction
    std::tuple<std::string, Face, bool> pieceKey_;
    std::unordered_map<std::uint64_t, OpenFont> fontsByStyle_;  // role, face, direction, pixel size
    OpenFont openStyle(const TextStyle& style, int px, std::string* error);
    std::array<double, kFontRoleCount> lineHeights_{};
    std::string textKey_;
    std::vector<SDL_Vertex> vertices_;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int advance = 0;  // what the shaper advances, which may differ from the picture's width
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextTexture> texts_;
    std::uint64_t frameNo_ = 0;
    TextWidthCache widths_;
    std::unique_ptr<SvgRasterQueue> rasters_;
    std::vector<std::size_t> firstJob_;  // per manifest image, its first frame's job
};

}  // namespace tk
