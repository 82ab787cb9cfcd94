/*
 * Draws the core's images, texts and shapes through an SDL renderer, with box_ turning logical
 * coordinates into window pixels. resize must come before any art is drawn, since it leads to
 * firstJob_, which numbers the frames of all images as jobs of the raster queue. Finished jobs
 * become textures in images_, and under a software renderer also exact-size copies in stretched_;
 * texts are cut into pieces, given fonts and kept as white textures that are tinted when drawn.
 * beginFrame advances frameNo_, by which endFrame tells old textures from fresh ones. A new scale
 * empties the caches measured in window pixels.
 */
#include "sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "font_files.h"
#include "typeset/font_roles.h"
#include "typeset/text_layout.h"

namespace tk {

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string assetDir, std::unique_ptr<SvgRasterQueue> rasters)
    : renderer_(renderer), assetDir_(std::move(assetDir)), rasters_(std::move(rasters)) {
    // A queue handed in may already hold jobs; queueArt decides whether they suit the window.
    if (!rasters_) rasters_ = std::make_unique<SvgRasterQueue>();
    SDL_RendererInfo info;
    // One limit serves both sides, so the smaller is taken. A renderer that reports a width but no
    // height counts as 8192 high; one that reports no width leaves maxTexture_ at its initial
    // value.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : 8192);
    // This flag turns on the exact-size copies in image() and the test in clipsExactly.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) || std::string_view(info.name) == "software";
    // SDL_RenderGeometry without a texture blends by this mode, so the translucent shapes depend
    // on it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The renderer is not destroyed here and must outlive the canvas: SDL frees a renderer's textures
// along with it, and clearCaches would then free them twice.
SdlCanvas::~SdlCanvas() { clearCaches(); }

void SdlCanvas::clearCaches() {
    // SIZE_MAX stands for the copies of all jobs.
    dropStretched(SIZE_MAX);
    for (auto& t : images_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    images_.clear();
    imageBytes_ = 0;
    // The keys of texts_ contain font addresses, so texts go together with the fonts; a font
    // opened later at a reused address would otherwise find a stale texture.
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    // These entries share their handles with fonts_, which has just closed them, so they are
    // dropped without a second close. pieces_ may stay, since it holds texts and file names and no
    // pixel sizes.
    fontsByStyle_.clear();
    widths_.clear();
    lineHeights_.fill(0);
}

void SdlCanvas::resize(int pixelWidth, int pixelHeight) {
    if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) return;
    const Letterbox next = Letterbox::fit(pixelWidth, pixelHeight);
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    // A new window size that gives the same scale moves the picture but changes no texture or font
    // size, so the caches stay.
    const bool rescaled = std::fabs(next.scale - box_.scale) > 1e-9;
    if (rescaled) clearCaches();
    box_ = next;
    // box_ must be set first, because queueArt reads its scale. The empty check covers the first
    // call when the scale happens to equal the one box_ began with.
    if (rescaled || firstJob_.empty()) queueArt();
}

// A job's number is its position here: images in manifest order, frames within each. Images of 3,
// 1 and 2 frames give firstJob 0, 3, 4 and six jobs. Callers pass firstJob empty, as it is
// appended to.
std::vector<SvgRasterQueue::Job> SdlCanvas::artJobs(const std::string& assetDir, double scale, int maxTexture,
                                                    std::vector<std::size_t>* firstJob) {
    std::vector<SvgRasterQueue::Job> jobs;
    for (const auto& info : AssetManifest::builtIn().all()) {
        if (firstJob) firstJob->push_back(jobs.size());
        // Rounded up, so 10.2 pixels become 11, and held between 1 and the texture limit, each
        // side on its own.
        const int w = std::clamp(static_cast<int>(std::ceil(info.width * scale)), 1, maxTexture);
        const int h = std::clamp(static_cast<int>(std::ceil(info.height * scale)), 1, maxTexture);
        for (const auto& file : info.frames) jobs.push_back({assetDir + "/img/" + file, w, h});
    }
    return jobs;
}

// Counts jobs exactly as artJobs lays them out, so the two must change together. With images of 3,
// 1 and 2 frames, frame 1 of the third is job 5; an unknown name or frame gives SIZE_MAX.
std::size_t SdlCanvas::artJob(const std::string& image, int frame) {
    const auto& all = AssetManifest::builtIn().all();
    std::size_t job = 0;
    for (const auto& info : all) {
        if (info.name == image) return frame >= 0 && frame < static_cast<int>(info.frames.size()) ? job + frame : SIZE_MAX;
        job += info.frames.size();
    }
    return SIZE_MAX;
}

void SdlCanvas::queueArt() {
    // Every frame of every image at the window's scale, in the manifest's order; each is
    // rasterised at its first use or before, in the background. Jobs queued for this
    // scale before the window opened are kept.
    firstJob_.clear();
    auto jobs = artJobs(assetDir_, box_.scale, maxTexture_, &firstJob_);
    // Queued jobs can stand if they were made for this scale and no image exceeds the smaller of
    // the two limits. Below both, the clamp in artJobs gives the same sizes whichever limit was
    // used.
    bool same = std::fabs(rasters_->scale() - box_.scale) <= 1e-9;
    for (const auto& info : AssetManifest::builtIn().all())  // a texture limit that cuts an image
        same = same && std::max(info.width, info.height) * box_.scale <= std::min(maxTexture_, kGuessedMaxTexture);
    if (!same) rasters_->restart(std::move(jobs), box_.scale);
}

// Collects the pictures this frame will draw that have no texture yet, so the queue learns of them
// together, before drawing asks for them one after another.
void SdlCanvas::prepare(const DrawList& frame) {
    const auto& all = AssetManifest::builtIn().all();
    std::vector<std::size_t>& jobs = preparing_;  // kept for its memory
    jobs.clear();
    for (const DrawRecord& r : frame.records()) {
        if (r.op != DrawOp::image || r.image < 0 || static_cast<std::size_t>(r.image) >= firstJob_.size()) continue;
        const ImageInfo& info = all[static_cast<std::size_t>(r.image)];
        if (r.frame < 0 || r.frame >= static_cast<int>(info.frames.size())) continue;
        const std::size_t job = firstJob_[static_cast<std::size_t>(r.image)] + static_cast<std::size_t>(r.frame);
        // images_ is sized at the first use of any picture, so a job may still lie beyond its end.
        if (job < images_.size() && images_[job].texture) continue;
        // A stretched copy of any size counts as ready here; image() may still need the original
        // for another size.
        if (std::any_of(stretched_.begin(), stretched_.end(), [&](const StretchedTexture& t) { return t.job == job; }))
            continue;
        if (std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
    }
    // A single missing picture is left to frameTexture, which takes it when it is drawn.
    if (jobs.size() > 1) rasters_->soon(jobs);
}

bool SdlCanvas::checkArt(const std::string& assetDir, std::string& error) {
    // Read and looked at, not rasterised: that waits for each image's first use.
    for (const auto& info : AssetManifest::builtIn().all())
        for (const auto& file : info.frames) {
            const std::string path = assetDir + "/img/" + file;
            std::size_t size = 0;
            // SDL allocates this buffer, so SDL_free must release it on both outcomes; reason is a
            // string of its own and remains usable afterwards.
            void* data = SDL_LoadFile(path.c_str(), &size);
            if (!data) {
                error = "cannot load the image " + path + ": " + SDL_GetError();
                return false;
            }
            std::string reason;
            const bool ok = looksLikeCompleteSvg(std::string_view(static_cast<const char*>(data), size), reason);
            SDL_free(data);
            if (!ok) {
                error = "cannot load the image " + path + ": " + reason;
                return false;
            }
        }
    return true;
}

bool SdlCanvas::checkAssets(std::string& error) {
    // Fonts opened by this check stay in the caches at the present scale, so the first texts find
    // them open. It stops at the first failure, with error filled in.
    for (int r = 0; r < kFontRoleCount; ++r)
        for (int f = 0; f < kFaceCount; ++f)
            if (!font(TextStyle{static_cast<FontRole>(r), static_cast<Face>(f)}, &error).font) return false;
    return true;
}

// info must be an element of the manifest's own array, because its index comes from its address,
// and frame must already be in range. Returns null until resize has filled firstJob_.
SDL_Texture* SdlCanvas::frameTexture(const ImageInfo& info, int frame, std::string* error, std::size_t* jobOut) {
    const auto index = static_cast<std::size_t>(&info - AssetManifest::builtIn().all().data());
    if (index >= firstJob_.size()) return nullptr;
    const std::size_t job = firstJob_[index] + static_cast<std::size_t>(frame);
    if (jobOut) *jobOut = job;
    // The last image's first job plus its frame count is the number of all jobs: 4 + 2 = 6 for
    // images of 3, 1 and 2 frames.
    if (images_.size() <= job) images_.resize(firstJob_.back() + AssetManifest::builtIn().all().back().frames.size());
    ArtTexture& art = images_[job];
    if (art.texture) {
        art.lastUsed = frameNo_;
        return art.texture;
    }
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    // An animation that begins: its other frames are rasterised next.
    rasters_->prioritise(firstJob_[index], info.frames.size());
    // take hands over the surface, which is freed here once the texture holds its pixels.
    if (SDL_Surface* s = rasters_->take(job)) {
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
    }
    // Nothing is stored on failure, so the next draw tries again.
    if (!tex) {
        if (error)
            *error = "cannot load the image " + assetDir_ + "/img/" + info.frames[static_cast<std::size_t>(frame)] + ": " +
                     SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Counted at four bytes a pixel. Whoever destroys the texture must subtract this same number
    // from imageBytes_.
    art = {tex, frameNo_, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4};
    imageBytes_ += art.bytes;
    return tex;
}

void SdlCanvas::letArtGo() {
    // The least recently drawn first, never one of this frame's.
    while (imageBytes_ > kArtBudgetBytes) {
        std::size_t oldest = SIZE_MAX;
        for (std::size_t j = 0; j < images_.size(); ++j) {
            const ArtTexture& t = images_[j];
            // A picture the queue could not supply a second time is kept, even over the budget.
            if (t.texture && t.lastUsed < frameNo_ && (oldest == SIZE_MAX || t.lastUsed < images_[oldest].lastUsed) &&
                rasters_->canTakeAgain(j))
                oldest = j;
        }
        // Nothing may go now, so the budget stays exceeded until a later frame.
        if (oldest == SIZE_MAX) return;
        SDL_DestroyTexture(images_[oldest].texture);
        dropStretched(oldest);
        imageBytes_ -= images_[oldest].bytes;
        images_[oldest] = {};
    }
}

SDL_Texture* SdlCanvas::findStretched(std::size_t job, int w, int h) {
    for (StretchedTexture& t : stretched_)
        if (t.job == job && t.w == w && t.h == h) {
            // Marking the copy as used in this frame keeps stretchedTexture from evicting it
            // before the frame is finished.
            t.lastUsed = frameNo_;
            return t.texture;
        }
    return nullptr;
}

// Null is an ordinary answer here: the caller then draws the source and lets the renderer scale
// it.
SDL_Texture* SdlCanvas::stretchedTexture(std::size_t job, SDL_Texture* source, int w, int h) {
    if (SDL_Texture* known = findStretched(job, w, h)) return known;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // One copy may take at most a quarter of the budget, so a single image cannot push out all the
    // others.
    if (bytes > kStretchedBudgetBytes / 4) return nullptr;  // a large image is scaled as it is drawn
    // Room first: the least recently drawn go, never one of this frame's.
    while (stretchedBytes_ + bytes > kStretchedBudgetBytes) {
        auto oldest = stretched_.end();
        for (auto it = stretched_.begin(); it != stretched_.end(); ++it)
            if (it->lastUsed < frameNo_ && (oldest == stretched_.end() || it->lastUsed < oldest->lastUsed)) oldest = it;
        if (oldest == stretched_.end()) return nullptr;
        SDL_DestroyTexture(oldest->texture);
        stretchedBytes_ -= static_cast<std::size_t>(oldest->w) * static_cast<std::size_t>(oldest->h) * 4;
        stretched_.erase(oldest);
    }
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    // Only a texture with target access can be rendered into; the source's format avoids a
    // conversion.
    SDL_Texture* out = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    // The source copied whole, unblended and unmodulated, is the stretch the renderer
    // makes before it blends; what is drawn meanwhile keeps its target and clipping.
    SDL_Texture* outer = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureBlendMode(source, &mode);
    bool ok = SDL_SetRenderTarget(renderer_, out) == 0;
    if (ok) {
        // The new texture's pixels are undefined until written. Without blending, the copy
        // replaces them, alpha included, instead of mixing with them.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        ok = SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0;
        // The source is a shared texture in images_ that may be drawn again, so its own settings
        // return whether or not the copy succeeded.
        SDL_SetTextureBlendMode(source, mode);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
    }
    // The target comes back before the clipping, since the clip rectangle applies to whichever
    // target is current.
    SDL_SetRenderTarget(renderer_, outer);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    stretched_.push_back({job, w, h, out, frameNo_});
    stretchedBytes_ += bytes;
    return out;
}

void SdlCanvas::dropStretched(std::size_t job) {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (job != SIZE_MAX && it->job != job) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->texture);
        // The same formula as when the copy was added, so the total returns to zero once all are
        // gone.
        stretchedBytes_ -= static_cast<std::size_t>(it->w) * static_cast<std::size_t>(it->h) * 4;
        it = stretched_.erase(it);
    }
}

SdlCanvas::OpenFont SdlCanvas::font(const TextStyle& style, std::string* error) {
    const FontRoleEntry& entry = fontRoleEntry(style.role);
    // A role size of 24, a style size of 1.5 and a scale of 0.5 give 18 pixels; tiny results are
    // raised to 1.
    const int px = std::max(1, static_cast<int>(std::lround(entry.size * style.size * box_.scale)));
    // Found again by the style alone, without building the file's name: a frame's texts
    // cost no memory.
    const auto byStyle = static_cast<std::uint64_t>(style.role) | static_cast<std::uint64_t>(style.face) << 8 |
                         static_cast<std::uint64_t>(style.rightToLeft) << 16 | static_cast<std::uint64_t>(px) << 17;
    if (auto it = fontsByStyle_.find(byStyle); it != fontsByStyle_.end()) return it->second;
    const OpenFont opened = openStyle(style, px, error);
    // A failure is not stored, so the next call tries again and can report its error.
    if (opened.font) fontsByStyle_[byStyle] = opened;
    return opened;
}

SdlCanvas::OpenFont SdlCanvas::openStyle(const TextStyle& style, int px, std::string* error) {
    const std::string file = fontFile(style.role, style.face);
    const std::string path = findFontFile(file);
    if (path.empty()) {
        if (error) *error = std::string("the font ") + file + " is not installed (scripts/setup.sh installs it)";
        return {};
    }
    const bool own = style.face == Face::main;
    const int index = own ? 0 : fallbackFace(style.face).collectionIndex;
    const bool colour = !own && fallbackFace(style.face).colour;
    // A fallback face stands as tall as the role's own: its capitals as high as the
    // role face's.
    int cap = 0;
    if (!own && !colour) {
        // This calls back into font() and openStyle, but for the main face, which skips this
        // branch, so the recursion ends after one step. Colour fonts are left out because openFont
        // fits them by drawScale.
        const OpenFont main = font(TextStyle{style.role, Face::main, style.size}, error);
        if (!main.font) return {};
        cap = capHeight(main.font);
    }
    // The Arabic face is shaped as Arabic whatever the direction; other right-to-left text counts
    // as Hebrew, and an empty script leaves the font's setting alone.
    const char* script = style.face == Face::arabic ? "Arab" : style.rightToLeft ? "Hebr" : "";
    return openFont(path, index, px, style.rightToLeft, script, colour, cap, error);
}

// The top of H above the baseline, in pixels at the font's present size. 0 means the font has no
// usable H, and openFont then leaves the size as it is.
int SdlCanvas::capHeight(TTF_Font* font) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(font, 'H') || TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &maxy, &advance) != 0)
        return 0;
    return maxy;
}

SdlCanvas::OpenFont SdlCanvas::openFont(const std::string& path, int index, int px, bool rightToLeft,
                                        const std::string& script, bool colour, int cap, std::string* error) {
    // Direction and script are set on the TTF_Font itself, so one handle cannot serve two of them
    // and both belong in the key.
    const auto key = std::make_tuple(path, index, px, rightToLeft, script);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    OpenFont f;
    f.font = TTF_OpenFontIndex(path.c_str(), px, index);
    if (!f.font) {
        if (error) *error = "cannot open the font " + path + ": " + TTF_GetError();
        return {};
    }
    f.colour = colour;
    // A bitmap font comes at its own size whatever is asked: its glyphs are scaled to
    // the line height a face of px pixels would have.
    const int height = TTF_FontHeight(f.font);
    // Asked for 20 pixels, a bitmap font 128 high gets 24 / 128 = 0.1875, by which its widths,
    // heights and ascent are multiplied when drawn.
    if (f.colour && height > 0) f.drawScale = px * 1.2 / height;
    if (cap > 0) {
        // At 20 pixels, with capitals 12 high where 15 are wanted, the font is set to 20 * 15 / 12
        // = 25. The key keeps the size that was asked for.
        if (const int own = capHeight(f.font); own > 0 && own != cap)
            TTF_SetFontSize(f.font, std::max(1, static_cast<int>(std::lround(px * static_cast<double>(cap) / own))));
    }
    // Right-to-left pieces are shaped from their right end, Arabic with its letters
    // joined; every piece is shaped as its script asks.
    TTF_SetFontDirection(f.font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    if (!script.empty()) TTF_SetFontScriptName(f.font, script.c_str());
    // fonts_ owns the handle; the OpenFont values handed out are copies that stay usable until
    // clearCaches.
    fonts_[key] = f;
    return f;
}

// The reference points into pieces_ and may be lost at a later call, when the cache is emptied.
// runWidth and textRun can loop over it because nothing they call in the loop comes back here.
const std::vector<ShapedPiece>& SdlCanvas::pieces(const TextStyle& style, std::string_view run) {
    // The key is built in a tuple kept for it, so a run shaped before costs no memory.
    auto& key = pieceKey_;
    std::get<0>(key).assign(run);
    std::get<1>(key) = style.face;
    std::get<2>(key) = style.rightToLeft;
    if (auto it = pieces_.find(key); it != pieces_.end()) return it->second;
    // Past 4096 entries the whole cache is emptied, which keeps it bounded without tracking use.
    if (pieces_.size() > 4096) pieces_.clear();
    const std::string file = findFontFile(fontFile(style.role, style.face));
    return pieces_[key] = shapeRun(run, style.face, style.rightToLeft, file);
}

// Chooses among three fonts: the role's main face for blanks beside an emoji, the style's own file
// when the piece names none, and otherwise the substitute that shapeRun found.
SdlCanvas::OpenFont SdlCanvas::pieceFont(const TextStyle& style, const ShapedPiece& piece) {
    if (piece.roleFace) return font(TextStyle{style.role, Face::main, style.size});
    if (piece.fontPath.empty()) {
        TextStyle own = style;
        // The piece's direction replaces the run's: digits inside a Hebrew run are shaped left to
        // right.
        own.rightToLeft = piece.rightToLeft;
        // base tells whether the file opens and whether it is in colour. It is reopened below when
        // the piece names a script, since font() takes no script from its caller.
        const OpenFont base = font(own);
        if (!base.font || piece.script.empty()) return base;
        // The face's own file, shaped in this piece's script.
        const FontRoleEntry& entry = fontRoleEntry(style.role);
        // The same sum as in font(), so a piece is as large as the style asks.
        const int px = std::max(1, static_cast<int>(std::lround(entry.size * style.size * box_.scale)));
        const bool mainFace = style.face == Face::main;
        const int index = mainFace ? 0 : fallbackFace(style.face).collectionIndex;
        int cap = 0;
        if (!mainFace && !base.colour)
            if (const OpenFont m = font(TextStyle{style.role, Face::main, style.size}); m.font) cap = capHeight(m.font);
        return openFont(findFontFile(fontFile(style.role, style.face)), index, px, piece.rightToLeft, piece.script,
                        base.colour, cap, nullptr);
    }
    const FontRoleEntry& entry = fontRoleEntry(style.role);
    const int px = std::max(1, static_cast<int>(std::lround(entry.size * style.size * box_.scale)));
    const OpenFont m = font(TextStyle{style.role, Face::main, style.size});
    // A substitute is treated as a plain outline font with its capitals matched to the role's main
    // face; if that face cannot be opened, 0 leaves the size unmatched.
    return openFont(piece.fontPath, piece.fontIndex, px, piece.rightToLeft, piece.script, false,
                    m.font ? capHeight(m.font) : 0, nullptr);
}

void SdlCanvas::beginFrame() {
    // Counted up before anything is drawn, so whatever this frame uses carries the new number and
    // is spared by the eviction tests.
    ++frameNo_;
    SDL_SetRenderDrawColor(renderer_, 20, 12, 8, 255);  // the letterbox bars
    SDL_RenderClear(renderer_);
}

void SdlCanvas::endFrame() {
    // Runs after the drawing, when all images of this frame bear its number.
    letArtGo();
    // Text textures unused for a few seconds are let go.
    if (texts_.size() > 256) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // A text last drawn in frame 100 goes at the end of frame 191, the first with a
            // difference above 90. With 256 texts or fewer, none is checked.
            if (frameNo_ - it->second.lastUsed > 90) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Tells whether the record would be drawn from a texture of exactly its pixel size, with no
// scaling, turning or mirroring. It looks at textures that exist already and creates none, so a
// picture not yet taken gives false.
bool SdlCanvas::clipsExactly(const DrawRecord& r) {
    const auto& all = AssetManifest::builtIn().all();
    if (!software_ || r.op != DrawOp::image || r.angle != 0 || r.scaleX <= 0 || r.scaleY <= 0 || r.image < 0 ||
        static_cast<std::size_t>(r.image) >= all.size() || static_cast<std::size_t>(r.image) >= firstJob_.size())
        return false;
    const ImageInfo& info = all[static_cast<std::size_t>(r.image)];
    if (r.frame < 0 || r.frame >= static_cast<int>(info.frames.size())) return false;
    // The size as image() works it out.
    const int dw = static_cast<int>(static_cast<float>(info.width * r.scaleX * box_.scale));
    const int dh = static_cast<int>(static_cast<float>(info.height * r.scaleY * box_.scale));
    const std::size_t job = firstJob_[static_cast<std::size_t>(r.image)] + static_cast<std::size_t>(r.frame);
    for (const StretchedTexture& t : stretched_)
        if (t.job == job && t.w == dw && t.h == dh) return true;
    // No computed size is negative, so -1 makes a missing texture compare as unequal.
    int tw = -1, th = -1;
    if (job < images_.size() && images_[job].texture) SDL_QueryTexture(images_[job].texture, nullptr, nullptr, &tw, &th);
    return tw == dw && th == dh;
}

void SdlCanvas::image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY,
                      double angle, Color tint, double alpha) {
    const ImageInfo* info = AssetManifest::builtIn().find(name);
    if (!info || frame < 0 || frame >= static_cast<int>(info->frames.size())) return;
    const Point at = box_.toWindow(x, y);
    const double w = info->width * std::fabs(scaleX) * box_.scale;
    const double h = info->height * std::fabs(scaleY) * box_.scale;
    // The image's origin lands on the given point and is also the centre of rotation. An originX
    // of 50, a scaleX of 2 and a window scale of 0.5 put the left edge 50 pixels left of the
    // point.
    const double ox = info->originX * std::fabs(scaleX) * box_.scale;
    const double oy = info->originY * std::fabs(scaleY) * box_.scale;
    SDL_FRect dst{static_cast<float>(at.x - ox), static_cast<float>(at.y - oy), static_cast<float>(w),
                  static_cast<float>(h)};
    SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors. SDL flips the picture inside dst, so the rectangle is placed as
    // for the positive scale.
    if (scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    // The renderer takes the whole pixels of the size (truncating).
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    // Exact copies are made for upright, unmirrored pictures within the texture limit; others are
    // scaled by the renderer at each draw.
    const bool stretchable = software_ && angle == 0 && flip == SDL_FLIP_NONE && dw > 0 && dh > 0 &&
                             dw <= maxTexture_ && dh <= maxTexture_;
    const std::size_t index = static_cast<std::size_t>(info - AssetManifest::builtIn().all().data());
    SDL_Texture* tex = nullptr;
    // The copy is looked for first because the texture at its own size may have been let go;
    // asking for that would rasterise the picture needlessly.
    if (stretchable && index < firstJob_.size())
        tex = findStretched(firstJob_[index] + static_cast<std::size_t>(frame), dw, dh);
    if (!tex) {
        std::size_t job = 0;
        tex = frameTexture(*info, frame, nullptr, &job);
        if (!tex) return;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // A texture already of the drawn size needs no copy.
        if (stretchable && (dw != tw || dh != th))
            if (SDL_Texture* scaled = stretchedTexture(job, tex, dw, dh)) {
                // Drawn at that size only: the texture at its own size is let go while
                // its picture can be taken again.
                tex = scaled;
                if (rasters_->canTakeAgain(job)) {
                    SDL_DestroyTexture(images_[job].texture);
                    imageBytes_ -= images_[job].bytes;
                    images_[job] = {};
                }
            }
    }
    // Textures are shared between draws and keep their last modulation, so colour and alpha are
    // set anew each time.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    // The game's angles turn anticlockwise; SDL's turn clockwise.
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

double SdlCanvas::runWidth(const TextStyle& style, std::string_view run) {
    // Everything that picks the font (role, face, size, direction) and the run key the
    // width, so a frame whose texts did not change measures nothing.
    const auto key = static_cast<std::uint64_t>(style.role) | static_cast<std::uint64_t>(style.face) << 8 |
                     static_cast<std::uint64_t>(style.rightToLeft) << 16 |
                     static_cast<std::uint64_t>(std::llround(std::clamp(style.size, 0.0, 1000.0) * 10000)) << 17;
    if (const auto known = widths_.find(key, run)) return *known;
    if (run.empty()) return 0;
    double width = 0;
    for (const ShapedPiece& piece : pieces(style, run)) {
        const OpenFont f = pieceFont(style, piece);
        int w = 0, h = 0;
        // A piece whose font is missing or that cannot be measured adds nothing, and the rest
        // still count.
        if (!f.font || piece.text.empty() || TTF_SizeUTF8(f.font, piece.text.c_str(), &w, &h) != 0) continue;
        // From font pixels to logical units, the same conversion as drawPiece's advance, so
        // measured and drawn widths agree for text that is not cut.
        width += w * f.drawScale / box_.scale;
    }
    widths_.store(key, run, width);
    return width;
}

double SdlCanvas::lineHeight(FontRole role) {
    const auto r = static_cast<std::size_t>(role);
    // 0 marks a role not measured yet, which is what clearCaches writes.
    if (r < lineHeights_.size() && lineHeights_[r] > 0) return lineHeights_[r];
    const OpenFont f = font(TextStyle{role});
    // Without a font the role's nominal size stands in, and it is remembered like a measured
    // height.
    const double h = f.font ? TTF_FontLineSkip(f.font) / box_.scale : fontRoleEntry(role).size;
    if (r < lineHeights_.size()) lineHeights_[r] = h;
    return h;
}

void SdlCanvas::textRun(const TextStyle& style, std::string_view line, double left, double top, Color color,
                        double alpha) {
    if (line.empty()) return;
    // Each piece after the one before, on the baseline of the role's own face.
    const OpenFont main = font(TextStyle{style.role, Face::main, style.size});
    for (const ShapedPiece& piece : pieces(style, line)) {
        const OpenFont f = pieceFont(style, piece);
        if (!f.font || piece.text.empty()) continue;
        // Text textures are placed by their top edge, so a font with a smaller ascent is moved
        // down. With ascents of 20 and 16 at drawScale 1 the piece sits 4 pixels lower and the
        // baselines meet.
        const double rise = main.font && f.font != main.font ? TTF_FontAscent(main.font) - TTF_FontAscent(f.font) * f.drawScale : 0;
        // drawPiece returns the logical advance even when it draws nothing, so later pieces keep
        // their places.
        left += drawPiece(f, piece.text, left, top, rise, color, alpha);
    }
}

double SdlCanvas::drawPiece(const OpenFont& f, const std::string& line, double left, double top, double rise,
                            Color color, double alpha) {
    // Kept by the font as well as the text: one text in two sizes or faces is two
    // textures. The key is built in a string kept for it, so a text drawn before costs
    // no memory.
    textKey_.assign(reinterpret_cast<const char*>(&f.font), sizeof f.font);
    textKey_ += '\x1f';
    textKey_.append(line);
    const std::string& key = textKey_;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // A line wider than a texture can hold (a name of ten thousand characters) is
        // cut to what fits; SDL_ttf also refuses empty and zero-width text.
        std::string text(line);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.font, text.c_str(), &w, &h) == 0 && w > maxTexture_) {
            const std::vector<std::size_t> ends = characterEnds(text);
            std::size_t lo = 0, hi = ends.size();  // the number of characters that fit
            // Five characters of 1000 pixels against a limit of 3000: mid 3 fits, so lo is 3; mid
            // 4 does not, so hi is 3 and the search ends. Rounding mid up keeps the loop from
            // standing still when hi is lo + 1.
            while (lo < hi) {
                const std::size_t mid = (lo + hi + 1) / 2;
                const std::string part = text.substr(0, ends[mid - 1]);
                if (TTF_SizeUTF8(f.font, part.c_str(), &w, &h) == 0 && w <= maxTexture_) lo = mid;
                else hi = mid - 1;
            }
            // ends holds byte positions after whole characters, so the cut does not split one. If
            // not even the first fits, the text becomes empty and no texture is made.
            text = text.substr(0, lo ? ends[lo - 1] : 0);
        }
        TextTexture t;
        // Measured again because w still holds the last length the search tried.
        if (TTF_SizeUTF8(f.font, text.c_str(), &w, &h) == 0) t.advance = w;
        // Rendered in white, so the colour modulation below can give it any colour without another
        // texture.
        if (SDL_Surface* s =
                text.empty() ? nullptr : TTF_RenderUTF8_Blended(f.font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            }
        }
        // Stored even without a texture, so a text that cannot be rendered is not attempted again
        // while its entry lives.
        it = texts_.emplace(key, t).first;
    }
    TextTexture& t = it->second;
    t.lastUsed = frameNo_;
    const double advance = t.advance * f.drawScale / box_.scale;
    if (!t.texture) return advance;
    const Point at = box_.toWindow(left, top);
    // The corner goes to whole pixels, which keeps unscaled glyphs sharp. The returned advance is
    // not rounded, so the error does not add up along the line.
    SDL_FRect dst{static_cast<float>(std::round(at.x)), static_cast<float>(std::round(at.y + rise)),
                  static_cast<float>(t.w * f.drawScale), static_cast<float>(t.h * f.drawScale)};
    // Colour emoji keep their own colours.
    const Color mod = f.colour ? colors::white : color;
    SDL_SetTextureColorMod(t.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t.texture, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    return advance;
}

SDL_Vertex SdlCanvas::vertex(double lx, double ly, Color c, double alpha) const {
    const Point p = box_.toWindow(lx, ly);
    // Alpha is clamped before it becomes a byte: 0.5 gives 128, and 1.2 gives 255 instead of
    // wrapping round. The texture coordinates stay zero because the shapes are drawn without a
    // texture.
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)},
                      {c.r, c.g, c.b, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))},
                      {0, 0}};
}

void SdlCanvas::fillTriangles(const std::vector<SDL_Vertex>& v) {
    // Without indices, SDL reads each three vertices in a row as one triangle, so callers must
    // append whole triangles.
    if (!v.empty()) SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Appends a fan of 24 triangles, 72 vertices, around c. out is not cleared, so thickPolyline can
// gather all its joints into one draw.
void SdlCanvas::disc(std::vector<SDL_Vertex>& out, Point c, double r, Color colour, double alpha) const {
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        out.push_back(vertex(c.x, c.y, colour, alpha));
        out.push_back(vertex(c.x + r * std::cos(a0), c.y + r * std::sin(a0), colour, alpha));
        out.push_back(vertex(c.x + r * std::cos(a1), c.y + r * std::sin(a1), colour, alpha));
    }
}

void SdlCanvas::circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) {
    std::vector<SDL_Vertex>& v = vertices_;  // kept for its memory
    v.clear();
    const int n = 48;
    // The thickness lies half on each side of r: radius 10 and thickness 4 give a band from 8 to
    // 12. A thickness above twice the radius has its inner edge held at 0 and gives a full disc.
    const double ri = std::max(0.0, r - thickness / 2), ro = r + thickness / 2;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        const SDL_Vertex p0 = vertex(cx + ri * std::cos(a0), cy + ri * std::sin(a0), color, alpha);
        const SDL_Vertex p1 = vertex(cx + ro * std::cos(a0), cy + ro * std::sin(a0), color, alpha);
        const SDL_Vertex p2 = vertex(cx + ro * std::cos(a1), cy + ro * std::sin(a1), color, alpha);
        const SDL_Vertex p3 = vertex(cx + ri * std::cos(a1), cy + ri * std::sin(a1), color, alpha);
        // Two triangles share the diagonal from p0 to p2 and fill one of the 48 sections of the
        // ring.
        v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
    }
    fillTriangles(v);
}

void SdlCanvas::rectOutline(const Box& b, double t, Color color, double alpha) {
    std::vector<SDL_Vertex>& v = vertices_;  // kept for its memory
    v.clear();
    auto quad = [&](double l, double tp, double r, double bt) {
        const SDL_Vertex a = vertex(l, tp, color, alpha), b1 = vertex(r, tp, color, alpha),
                         c = vertex(r, bt, color, alpha), d = vertex(l, bt, color, alpha);
        v.insert(v.end(), {a, b1, c, a, c, d});
    };
    quad(b.left, b.top, b.right, b.top + t);
    quad(b.left, b.bottom - t, b.right, b.bottom);
    // The side bars run between the top and bottom ones, so no corner is painted twice; an overlap
    // would show darker at an alpha below 1. The whole outline lies inside b.
    quad(b.left, b.top + t, b.left + t, b.bottom - t);
    quad(b.right - t, b.top + t, b.right, b.bottom - t);
    fillTriangles(v);
}

void SdlCanvas::thickPolyline(const ThickPolyline& line, Color color, double alpha) {
    // Quads along the segments and discs at the joints: the same round-ended band that
    // the overlap test uses.
    std::vector<SDL_Vertex>& v = vertices_;  // kept for its memory
    v.clear();
    const double r = line.halfWidth;
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const Point a = line.points[i], b = line.points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Two equal points have no direction and would divide by zero; the discs below still cover
        // them.
        if (len <= 0) continue;
        // The normal, as long as half the width. From (0, 0) to (3, 4) with r 5 the length is 5
        // and the normal (-4, 3), so the quad reaches 5 to either side.
        const double nx = -dy / len * r, ny = dx / len * r;
        const SDL_Vertex p0 = vertex(a.x + nx, a.y + ny, color, alpha), p1 = vertex(b.x + nx, b.y + ny, color, alpha),
                         p2 = vertex(b.x - nx, b.y - ny, color, alpha), p3 = vertex(a.x - nx, a.y - ny, color, alpha);
        v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
    }
    // The end points get discs too, which rounds the ends and turns a line of one point into a
    // dot.
    for (const auto& p : line.points) disc(v, p, r, color, alpha);
    fillTriangles(v);
}

}  // namespace tk
