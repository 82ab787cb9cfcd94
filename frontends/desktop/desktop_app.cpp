#include "desktop_app.h"
#include "window_fit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <atomic>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <type_traits>

#include <algorithm>
#include <array>
#include <span>

#include "game/script_player.h"
#include "draw/assets.h"
#include "draw/changed_areas.h"
#include "draw/draw_list.h"
#include "draw/letterbox.h"
#include "draw/present_step.h"
#include "engine/step_loop.h"
#include "game/game.h"
#include "art_cache.h"
#include "state/data_folder.h"
#include "state/snapshot.h"
#include "prompt_overlay.h"
#include "qr_code.h"
#include "night_picture_file.h"
#include "sdl_canvas.h"
#include "sdl_sound.h"
#include "svg_raster_queue.h"
#include "static_layers.h"

namespace tk {

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tapkeizer: %s\n", message.c_str());
    return 1;
}

bool keyName(const SDL_Keysym& k, Key& out) {
    switch (k.sym) {
        case SDLK_BACKSPACE:
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = Key::back; return true;
        case SDLK_KP_1: out = Key::kp1; return true;
        case SDLK_KP_5: out = Key::kp5; return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: out = Key::shift; return true;
        case SDLK_SPACE: out = Key::space; return true;
        // The players' keys: Tab and Shift+Tab move the focus, Enter presses, the arrows
        // move walk the line's finger and step the volume.
        case SDLK_TAB: out = (k.mod & KMOD_SHIFT) ? Key::tabBack : Key::tab; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::enter; return true;
        case SDLK_LEFT: out = Key::left; return true;
        case SDLK_RIGHT: out = Key::right; return true;
        case SDLK_UP: out = Key::up; return true;
        case SDLK_DOWN: out = Key::down; return true;
        default: return false;
    }
}

std::string dataFolder(const DesktopOptions& o) {
    if (!o.dataDir.empty()) {
        ::mkdir(o.dataDir.c_str(), 0755);
        return o.dataDir;
    }
    char* pref = SDL_GetPrefPath("", "tapkeizer");
    std::string dir = pref ? pref : ".";
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Whether a renderer draws on the processor: SDL's software renderer, or OpenGL through
// Mesa's software rasterisers.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name) == "software") return true;
    if (std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    const std::string gl = name ? reinterpret_cast<const char*>(name) : "";
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
           gl.find("Software Rasterizer") != std::string::npos;
}

// Whether the machine has a graphics device OpenGL could draw on (a DRM node, or
// NVIDIA's own): without one, OpenGL is a software rasteriser, so the renderer is not
// tried, which saves opening and closing it at every start.
bool mayHaveGraphicsCard() {
#ifdef __linux__
    struct stat st {};
    return ::stat("/dev/dri", &st) == 0 || ::stat("/dev/nvidia0", &st) == 0 || ::stat("/dev/nvidiactl", &st) == 0;
#else
    return true;
#endif
}

int softwareDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") return i;
    }
    return -1;
}

// Where rasterised art may be kept between runs: $XDG_CACHE_HOME/tapkeizer, or
// ~/.cache/tapkeizer.
std::string artCacheFolder() {
    return ArtCache::userFolder();
}

struct Sdl {
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // SDL's software renderer on the window's own surface: a frame is put on screen
    // by the rectangles that changed (SDL_UpdateWindowSurfaceRects).
    bool onSurface = false;
};

class App {
public:
    App(const DesktopOptions& o, Sdl& sdl, SdlCanvas& canvas, Game& game)
        : o_(o), sdl_(sdl), canvas_(canvas), game_(game) {}
    ~App() {
        if (soundOpening_.joinable()) soundOpening_.join();
        if (target_) SDL_DestroyTexture(target_);
    }

    int run();

private:
    void handle(const SDL_Event& ev);
    void pointer(PointerEvent::Type type, double wx, double wy, int finger = 1);
    // Lifts every finger still down (the window lost the input: their ups never come).
    void liftAll();
    void toggleFullscreen();
    // An event's pointer as it lies on the picture before the quarter turn.
    SDL_Event unturned(const SDL_Event& ev) const;
    // Draws the frame; false when it looks exactly like the one on screen.
    bool render();
    // Puts what render drew on screen: on the window's surface, only the rectangles that
    // changed.
    void present();
    // The whole picture is drawn next (resized, exposed, the targets lost).
    void redrawWhole() { present_.redrawWhole(); }
    bool saveScreenshot();
    void syncSize();

    const DesktopOptions& o_;
    Sdl& sdl_;
    SdlCanvas& canvas_;
    Game& game_;
    // Opened on a thread of its own once the first frame is on screen (opening the
    // device can take a tenth of a second), and taken over at the first logic frame
    // after; none while a screenshot is made.
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SdlSound> openedSound_;
    std::atomic<bool> soundOpened_{false};
    std::thread soundOpening_;
    bool minimised_ = false;
    // What the first frame does not need, once it is on screen: the rest of the art, the
    // window's icon, every font opened once (a missing or broken one ends the program
    // with a message naming it) and the sound device. False when a font failed.
    bool afterFirstFrame();
    // One logic frame with the input gathered since the last one; false when the
    // script failed.
    bool logicFrame();

    FrameInput input_;
    DrawList list_{canvas_};
    PromptOverlay overlay_{sdl_.window, sdl_.renderer, canvas_.letterbox()};
    PresentStep present_{canvas_};
    StaticLayers layers_{sdl_.renderer, canvas_};
    std::optional<ScriptPlayer> script_;
    bool quit_ = false;
    FingerNumbers fingers_;                         // SDL's touch fingers and the mouse
    std::array<std::pair<double, double>, kFingers> fingerAt_{};  // in window units
    bool turned_ = false;             // a portrait window: the picture is turned
    // The landscape picture, kept from frame to frame so only what changed is drawn into
    // it, and copied (turned in a portrait window) onto the window. Not needed where the
    // window's own surface is drawn on upright.
    SDL_Texture* target_ = nullptr;
    int presented_ = 0;
    int ticks_ = 0;  // wake-ups that ran a logic frame, drawn or resting
    std::array<SDL_Rect, ChangedAreas::kMaxBoxes> rects_{};
    int rectCount_ = 0;  // the rectangles drawn; -1: the whole window
};

void App::syncSize() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_.renderer, &pw, &ph);
    // A window taller than wide shows the picture a quarter turn round, as large as the
    // window allows: the canvas draws it landscape, into a texture that is turned.
    turned_ = ph > pw;
    if (turned_) canvas_.resize(ph, pw);
    else canvas_.resize(pw, ph);
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (turned_ || !sdl_.onSurface)
        target_ = SDL_CreateTexture(sdl_.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, turned_ ? ph : pw,
                                    turned_ ? pw : ph);
    if (turned_ && !target_) turned_ = false;  // no render targets: upright and letterboxed
    if (!turned_) canvas_.resize(pw, ph);
    redrawWhole();
}

void App::liftAll() {
    for (int n = 1; n <= kFingers; ++n) {
        const auto [wx, wy] = fingerAt_[static_cast<std::size_t>(n - 1)];
        if (fingers_.liftNumber(n)) pointer(PointerEvent::Type::release, wx, wy, n);
    }
}

void App::pointer(PointerEvent::Type type, double wx, double wy, int finger) {
    if (finger >= 1 && finger <= kFingers) fingerAt_[static_cast<std::size_t>(finger - 1)] = {wx, wy};
    // Window coordinates to renderer pixels (they differ on high-DPI screens), then
    // through the letterbox to layout pixels.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(sdl_.window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_.renderer, &pw, &ph);
    double px = wx * pw / ww, py = wy * ph / wh;
    if (turned_) {
        const Point upright = tk::unturned({px, py}, pw);
        px = upright.x;
        py = upright.y;
    }
    const Point p = canvas_.letterbox().toLayout(px, py);
    input_.pointer.push_back({type, p.x, p.y, finger});
}

void App::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdl_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    syncSize();
}

SDL_Event App::unturned(const SDL_Event& ev) const {
    // Where the pointer would be on the landscape picture before it was turned, in the
    // same window units: the prompt overlay maps it through the letterbox as usual.
    SDL_Event e = ev;
    if (!turned_) return e;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(sdl_.window, &ww, &wh);
    auto turn = [&](auto& x, auto& y) {
        const Point upright = tk::unturned({static_cast<double>(x), static_cast<double>(y)}, ww);
        x = static_cast<std::remove_reference_t<decltype(x)>>(upright.x);
        y = static_cast<std::remove_reference_t<decltype(y)>>(upright.y);
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: turn(e.button.x, e.button.y); break;
        case SDL_MOUSEMOTION: turn(e.motion.x, e.motion.y); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const float fx = ev.tfinger.x, fy = ev.tfinger.y;
            e.tfinger.x = fy * static_cast<float>(wh) / static_cast<float>(ww);
            e.tfinger.y = (1 - fx) * static_cast<float>(ww) / static_cast<float>(wh);
            break;
        }
        default: break;
    }
    return e;
}

void App::handle(const SDL_Event& ev) {
    using T = PointerEvent::Type;
    if (overlay_.handle(unturned(ev), input_.answers)) {  // an open prompt takes all input
        // A finger or button lifted over the prompt is up all the same.
        if (ev.type == SDL_FINGERUP) fingers_.lift(ev.tfinger.fingerId);
        if (ev.type == SDL_MOUSEBUTTONUP && ev.button.button == SDL_BUTTON_LEFT) fingers_.lift(FingerNumbers::kMouseId);
        return;
    }
    switch (ev.type) {
        case SDL_QUIT:
            // The window closes: the running game is kept as it stands.
            keepGameNow(game_.world);
            quit_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            layers_.drop();
            redrawWhole();
            break;
        case SDL_WINDOWEVENT:
            // Fingers and a button held while the window loses the input count as lifted.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) liftAll();
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) syncSize();
            // Minimised, the game is silent.
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
                minimised_ = true;
                if (sound_) sound_->setMinimised(true);
            }
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                ev.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                minimised_ = false;
                if (sound_) sound_->setMinimised(false);
            }
            redrawWhole();  // resized, exposed or shown again
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The mouse is finger 1, unless a touch holds it.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !fingers_.takeMouse()) break;
            pointer(T::press, ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                !fingers_.lift(FingerNumbers::kMouseId))
                break;
            pointer(T::release, ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID || (fingers_.anyDown() && !fingers_.find(FingerNumbers::kMouseId))) break;
            pointer(T::move, ev.motion.x, ev.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Every finger gets a number of its own, the first one down 1; SDL sends the
            // up also for a finger that slides off the screen or is cancelled.
            int n = 0;
            if (ev.type == SDL_FINGERDOWN) n = fingers_.press(ev.tfinger.fingerId);
            else if (ev.type == SDL_FINGERMOTION) n = fingers_.find(ev.tfinger.fingerId);
            else n = fingers_.lift(ev.tfinger.fingerId);
            if (!n) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(sdl_.window, &ww, &wh);
            const double wx = ev.tfinger.x * ww, wy = ev.tfinger.y * wh;
            pointer(ev.type == SDL_FINGERDOWN ? T::press : ev.type == SDL_FINGERMOTION ? T::move : T::release, wx, wy, n);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = ev.type == SDL_KEYDOWN;
            if (down && (ev.key.keysym.sym == SDLK_F11 ||
                         (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
                toggleFullscreen();
                break;
            }
            if (down && ev.key.repeat) break;
            Key k;
            if (keyName(ev.key.keysym, k)) input_.keys.push_back({k, down});
            break;
        }
        default: break;
    }
}

bool App::render() {
    list_.clear();
    game_.draw(list_);
    overlay_.draw(list_);
    int w = 0, h = 0;
    if (!target_ || SDL_QueryTexture(target_, nullptr, nullptr, &w, &h) != 0)
        SDL_GetRendererOutputSize(sdl_.renderer, &w, &h);
    const PresentStep::Show show = present_.step(list_, canvas_.letterbox(), w, h);
    if (show == PresentStep::Show::nothing) return false;
    const DrawList& next = present_.next();  // and list_ now holds the frame shown before
    if (target_) SDL_SetRenderTarget(sdl_.renderer, target_);
    canvas_.prepare(next);
    if (show == PresentStep::Show::whole) {
        rectCount_ = -1;
        canvas_.beginFrame();
        layers_.draw(canvas_, next, list_);
    } else {
        rectCount_ = 0;
        for (const PixelBox& b : present_.pixelAreas())
            rects_[static_cast<std::size_t>(rectCount_++)] = SDL_Rect{b.left, b.top, b.right - b.left, b.bottom - b.top};
        canvas_.beginAreas();
        layers_.drawAreas(canvas_, next, list_, std::span<SDL_Rect>(rects_.data(), static_cast<std::size_t>(rectCount_)));
    }
    canvas_.endFrame();
    if (target_) {
        // The kept picture onto the window, whole: upright, or turned a quarter.
        SDL_SetRenderTarget(sdl_.renderer, nullptr);
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(sdl_.renderer, &pw, &ph);
        SDL_SetRenderDrawColor(sdl_.renderer, 20, 12, 8, 255);
        SDL_RenderClear(sdl_.renderer);
        if (turned_) {
            const SDL_Rect dst{(pw - ph) / 2, (ph - pw) / 2, ph, pw};
            SDL_RenderCopyEx(sdl_.renderer, target_, nullptr, &dst, 90, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopy(sdl_.renderer, target_, nullptr, nullptr);
        }
        rectCount_ = -1;
    }
    return true;
}

void App::present() {
    if (!sdl_.onSurface) {
        SDL_RenderPresent(sdl_.renderer);
        return;
    }
    SDL_RenderFlush(sdl_.renderer);
    if (rectCount_ < 0) SDL_UpdateWindowSurface(sdl_.window);
    else if (rectCount_ > 0) SDL_UpdateWindowSurfaceRects(sdl_.window, rects_.data(), rectCount_);
}

bool App::logicFrame() {
    FrameInput frame = std::move(input_);
    input_ = {};
    if (script_) {
        FrameInput scripted;
        ScriptError error;
        if (script_->nextFrame(game_, scripted, std::cout, error)) {
            frame.pointer.insert(frame.pointer.end(), scripted.pointer.begin(), scripted.pointer.end());
            frame.keys.insert(frame.keys.end(), scripted.keys.begin(), scripted.keys.end());
            frame.answers.insert(frame.answers.end(), scripted.answers.begin(), scripted.answers.end());
        } else {
            if (error.line) {
                std::fprintf(stderr, "tapkeizer: %s:%d: %s\n", o_.scriptPath.c_str(), error.line, error.message.c_str());
                return false;
            }
            script_.reset();
        }
    }
    game_.frame(frame);
    if (!sound_ && soundOpened_) {
        soundOpening_.join();
        sound_ = std::move(openedSound_);
        if (minimised_) sound_->setMinimised(true);
    }
    if (sound_) sound_->afterFrame(game_);
    overlay_.sync(game_.world.prompts(), game_.state.taal);
    return true;
}

bool App::saveScreenshot() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_.renderer, &pw, &ph);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdl_.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, o_.screenshotPath.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool App::afterFirstFrame() {
    canvas_.rasteriseInBackground();
    // The window's icon is the game's own; without it the desktop's default stands.
    if (SDL_Surface* icon = IMG_Load((o_.assetDir + "/icon.svg").c_str())) {
        SDL_SetWindowIcon(sdl_.window, icon);
        SDL_FreeSurface(icon);
    }
    std::string error;
    if (!canvas_.checkAssets(error)) {
        fail(error);
        return false;
    }
    soundOpening_ = std::thread([this] {
        openedSound_ = std::make_unique<SdlSound>();
        soundOpened_ = true;
    });
    return true;
}

int App::run() {
    if (!o_.scriptPath.empty()) {
        ScriptError error;
        script_ = ScriptPlayer::load(o_.scriptPath, error);
        if (!script_ && error.line == 0) return fail(error.message);
        if (!script_) {
            std::fprintf(stderr, "tapkeizer: %s:%d: %s\n", o_.scriptPath.c_str(), error.line, error.message.c_str());
            return 2;
        }
    }
    syncSize();
    const bool shooting = !o_.screenshotPath.empty();
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    auto seconds = [t0] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    StepLoop loop(seconds());
    while (!quit_) {
        SDL_Event ev;
        if (!shooting) {
            // Sleep until the next logic frame, rounded up to a whole millisecond: input
            // only counts at a logic frame, so nothing is gained by waking sooner, and an
            // idle game costs almost nothing (waiting for events instead would poll a
            // thousand times a second on a video driver that cannot wait).
            const double wait = loop.secondsToNextFrame(seconds());
            if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
        }
        const auto woke = Clock::now();
        while (SDL_PollEvent(&ev)) handle(ev);
        if (quit_) break;

        if (shooting) {
            // As fast as it goes, and only the frame of the picture is drawn.
            if (!logicFrame()) return 2;
            // Every frame is drawn as on screen, only where it changed, so what the
            // drawing step follows from frame to frame (a hop, a note) is in the
            // picture too, and the picture is the one the window would show.
            render();
            if (game_.world.frameCount() < o_.screenshotFrame) continue;
            if (!saveScreenshot()) return fail("cannot save the screenshot " + o_.screenshotPath + ": " + SDL_GetError());
            std::cout.flush();
            return 0;
        }
        bool scriptOk = true;
        if (loop.step(seconds(), [&] { scriptOk = scriptOk && logicFrame(); }) == 0) continue;
        if (!scriptOk) return 2;
        // Every wake-up with a logic frame counts for --quit-after, also one whose
        // picture stayed as it was: a resting screen shows its frame all the same.
        ++ticks_;
        if (render()) {
            present();
            // The moment it went on screen, for timing the start-up: what follows the
            // first frame and the way out (which waits for the art threads' images) are
            // not part of it. Each frame says when it went on screen and how long making
            // it took, from waking to the frame on screen.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            const auto made = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - woke).count();
            ++presented_;
            if (o_.quitAfterPresents > 0) {
                std::printf("presented frame %d at %lld ns\nframe %d made in %lld us, logic frame %lld\n", presented_,
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                            presented_, static_cast<long long>(made), static_cast<long long>(game_.world.frameCount()));
                std::fflush(stdout);
            }
            if (presented_ == 1 && !afterFirstFrame()) return 1;
        }
        if (o_.quitAfterPresents > 0 && presented_ > 0 && ticks_ >= o_.quitAfterPresents) break;
    }
    return 0;
}

}  // namespace

namespace {

// The art jobs of what the current screen shows: its two picture layers and the image
// frame of each visible element, with the next frame of one that animates (the first
// logic frame moves it on); what they draw besides is rasterised at first use.
std::vector<std::size_t> shownArtJobs(World& world) {
    std::vector<std::size_t> jobs;
    auto add = [&](const std::string& image, int frame) {
        const std::size_t job = SdlCanvas::artJob(image, frame);
        if (job != SIZE_MAX && std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
    };
    for (int layer = 0; layer < 2; ++layer) add(world.background(layer).image, 0);
    for (const Element* e : world.live())
        if (e->visible && !e->image.empty() && std::isfinite(e->frame) && std::fabs(e->frame) < 1e6 &&
            std::isfinite(e->frameSpeed) && std::fabs(e->frameSpeed) < 1e6) {
            add(e->image, static_cast<int>(e->frame));
            const ImageInfo* info = AssetManifest::builtIn().find(e->image);
            if (info && e->frameSpeed != 0) {
                const int count = static_cast<int>(info->frames.size());
                add(e->image, ((static_cast<int>(e->frame + e->frameSpeed) % count) + count) % count);
            }
        }
    return jobs;
}

}  // namespace

// The system's languages, most preferred first ("de_DE" comes as "de" and "DE"); the
// desktop asks for no less motion than the game's own option gives.
SystemPrefs systemPrefs() {
    SystemPrefs prefs;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l)
            prefs.languages.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : ""));
        SDL_free(locales);
    }
    return prefs;
}

int runDesktop(const DesktopOptions& o) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    std::string error;
    if (!SdlCanvas::checkArt(o.assetDir, error)) return fail(error);

    // The game starts first, so that what its first screen shows is being rasterised
    // (at the window size asked for) while SDL opens the window.
    Services services;
    services.dataDir = dataFolder(o);
    if (const std::string cache = artCacheFolder(); !cache.empty()) tidyArtCache(services.dataDir, cache);
    const auto seed = o.seed;
    services.clockSeed = [seed] {
        if (seed) return *seed;
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    };
    // A touch screen follows ten fingers; a mouse alone is one pointer.
    services.touchPoints = [] { return SDL_GetNumTouchDevices() > 0 ? kFingers : 1; };
    services.quit = [] {
        SDL_Event q;
        q.type = SDL_QUIT;
        SDL_PushEvent(&q);
    };
    services.system = systemPrefs();
    // A house-cards link goes on the clipboard, to be pasted into a chat.
    services.copyText = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    services.today = [] {
        const std::time_t now = std::time(nullptr);
        char day[16];
        return std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&now)) ? std::string(day) : std::string();
    };
    services.qrRows = qrCodeRows;
    // The picture of the night, kept in the pictures folder once the window can draw it.
    auto pictures = std::make_shared<NightPictureMaker>();
    pictures->assetDir = o.assetDir;
    services.savePicture = [pictures](const std::function<void(Canvas&)>& draw, const PictureDone& done) {
        const std::string path = pictures->save(draw);
        done(path.empty() ? PictureOutcome::failed : PictureOutcome::kept, path);
    };
    Game game(services);
    if (o.language) game.chooseLanguage(o.language);
    if (!o.firstScreen.empty()) {
        if (!game.hasScreen(o.firstScreen)) return fail("no screen \"" + o.firstScreen + "\"");
        game.setFirstScreen(o.firstScreen);
    }
    game.world.start();
    // Pictures made by an earlier run come from the user's cache folder.
    auto rasters = std::make_unique<SvgRasterQueue>(0, std::make_shared<ArtCache>(ArtCache::userFolder()));
    if (!o.fullscreen) {
        const double scale = Letterbox::fit(o.windowWidth, o.windowHeight).scale;
        rasters->restart(SdlCanvas::artJobs(o.assetDir, scale), scale);
        rasters->soon(shownArtJobs(game.world));
    }

    Sdl sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    // Without --window the first window fits the display it opens on, in the middle of
    // what the panels and docks leave free; the art is made again for that size.
    int winW = o.windowWidth, winH = o.windowHeight, winX = SDL_WINDOWPOS_CENTERED, winY = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable{};
    if (!o.windowGiven && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize fit = firstWindowSize(usable.w, usable.h);
        winW = fit.width;
        winH = fit.height;
        winX = usable.x + std::max(0, (usable.w - winW) / 2);
        winY = usable.y + std::max(0, (usable.h - winH + kWindowFrameHeight) / 2);
        if (winW != o.windowWidth || winH != o.windowHeight) {
            const double scale = Letterbox::fit(winW, winH).scale;
            rasters->restart(SdlCanvas::artJobs(o.assetDir, scale), scale);
            rasters->soon(shownArtJobs(game.world));
        }
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window = SDL_CreateWindow("Tapkeizer", winX, winY, winW, winH, flags);
    if (!sdl.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(sdl.window, 160, 90);
    const bool shooting = !o.screenshotPath.empty();
    const bool tryCard = !shooting && mayHaveGraphicsCard();
    sdl.renderer = tryCard ? SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!sdl.renderer && tryCard) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    // Without a graphics card the picture is drawn on the window's own surface, and
    // only what changed is put on screen; the surface is the window system's own (no
    // texture behind it that would be drawn whole again).
    if (shooting || !sdl.renderer || drawsOnTheProcessor(sdl.renderer)) {
        if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl.renderer = SDL_CreateRenderer(sdl.window, softwareDriver(), SDL_RENDERER_SOFTWARE);
        sdl.onSurface = sdl.renderer != nullptr;
    }
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());

    pictures->renderer = sdl.renderer;
    SdlCanvas canvas(sdl.renderer, o.assetDir, std::move(rasters));
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &pw, &ph);
    canvas.resize(pw, ph);
    // A picture for a file checks its fonts first; a window once its first frame is on
    // screen.
    if (shooting && !canvas.checkAssets(error)) return fail(error);

    App app(o, sdl, canvas, game);
    return app.run();
}

}  // namespace tk
