// tapkeizer in a browser, built with Emscripten (the contract: src/engine/frontend.h).
// page/app.js and the modules it imports are its JavaScript half: they load the art, the
// fonts and the stored files, and only then call tk_start, so the first frame reads the
// player's own settings. What they would otherwise write again they take from the
// core at boot (game/front_end_seam.h).
//
// Supplies: an HTML canvas filling the window with the letterboxed layout, sized by
// devicePixelRatio and following resizes and rotation; the SVG art drawn by the browser
// with tint and opacity, text in the font roles from the same font files as the
// desktop; the game at 30 logic frames a second on a 30 Hz timer; pointer
// events (touch, mouse, pen), each touch with a finger number of its own; Escape, Backspace and the browser's
// Back button as the back key, the developer keys; the text prompt as a DOM overlay
// that brings up a phone's keyboard, with a button for a placeholder where the prompt
// offers one; "data.ini", "pauze.dat" and "kaarten.json" kept in IndexedDB,
// each write persisted in its own transaction and its outcome answered to the core;
// one tab owning the files (a Web Lock, or a lease in IndexedDB without
// Web Locks); a web app manifest and a service worker for
// installing and playing offline; a screen wake lock and a fullscreen button in a
// corner clear of the controls (hidden where none is); quit
// stops the game and shows an end screen with a way back in; house cards shared by a
// link of the page's own address (#kaarten=, squeezed with CompressionStream), an opened
// link's cards offered to add, a pack saved as a download; the game's sound through Web
// Audio (the core's own effects, started by the first touch, silent while the page is
// hidden) and vibration through navigator.vibrate where the browser has it; the picture
// of the night, drawn from its draw list into a canvas never shown and handed to the
// share sheet as a PNG, or downloaded where the share sheet takes no files;
// window.tapkeizer, a small hook for the browser tests.
//
// Does not supply yet: a layout of its own for portrait (the page asks to turn the
// device).
#include <emscripten.h>
#include <emscripten/heap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/cue_policy.h"
#include "game/corner_button.h"
#include "game/script_player.h"
#include "draw/assets.h"
#include "draw/draw_list.h"
#include "draw/present_step.h"
#include "typeset/font_roles.h"
#include "sound/mixer.h"
#include "cues/sound_effects.h"
#include "engine/step_loop.h"
#include "game/game.h"
#include "engine/idle_layers.h"
#include "game/idle_check.h"
#include "state/data_folder.h"
#include "look/night_picture.h"
#include "state/settings_file.h"
#include "state/snapshot.h"
#include "page_names.h"
#include "web_canvas.h"

// How many touches the device follows at once (navigator.maxTouchPoints), 1 for none.
EM_JS(int, tk_js_touch_points, (), { return Math.max(1, navigator.maxTouchPoints | 0); });
EM_JS(void, tk_js_boot, (const char* images, const char* fonts, const char* layout, const char* names), {
    window.tkWeb.boot(JSON.parse(UTF8ToString(images)), JSON.parse(UTF8ToString(fonts)),
                      JSON.parse(UTF8ToString(layout)), JSON.parse(UTF8ToString(names)));
});
EM_JS(void, tk_js_persist, (int ticket, const char* file), { window.tkWeb.persist(ticket, UTF8ToString(file)); });
EM_JS(void, tk_js_show_prompt, (int id, const char* caption, const char* text, const char* insert),
      { window.tkWeb.showPrompt(id, UTF8ToString(caption), UTF8ToString(text), UTF8ToString(insert)); });
EM_JS(void, tk_js_share_house, (const char* json), { window.tkWeb.shareHouse(UTF8ToString(json)); });
EM_JS(void, tk_js_save_house, (const char* text), { window.tkWeb.saveHouse(UTF8ToString(text)); });
EM_JS(void, tk_js_open_house_link, (const char* link), { window.tkWeb.openHouseLink(UTF8ToString(link)); });
EM_JS(void, tk_js_hide_prompt, (), { window.tkWeb.hidePrompt(); });
EM_JS(void, tk_js_quit, (), { window.tkWeb.ended(); });
EM_JS(void, tk_js_first_frame, (), { window.tkWeb.firstFrame(); });
EM_JS(void, tk_js_sound, (int cue), { window.tkWeb.sound(cue); });
EM_JS(void, tk_js_silence, (), { window.tkWeb.silence(); });
EM_JS(void, tk_js_volume, (double gain), { window.tkWeb.volume(gain); });
EM_JS(void, tk_js_say, (const char* text), { window.tkWeb.say(UTF8ToString(text)); });
EM_JS(void, tk_js_screen_label, (const char* label), { window.tkWeb.screenLabel(UTF8ToString(label)); });
EM_JS(void, tk_js_vibrate, (const int* pattern, int count),
      { window.tkWeb.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count))); });
// The page's full-screen button: its side and its distance from the window's edges, in
// the canvas's device pixels; and the corner the game gives it (a tk::Corner, named
// in page_names.h; none hides it).
EM_JS(double, tk_js_corner_side, (), { return window.tkWeb.cornerButton().side; });
EM_JS(double, tk_js_corner_margin, (), { return window.tkWeb.cornerButton().margin; });
EM_JS(void, tk_js_corner, (int corner), { window.tkWeb.corner(corner); });
EM_JS(double, tk_js_clock_seed, (), { return Date.now() * 1000 + Math.floor(Math.random() * 1000); });
EM_JS(void, tk_js_idle_layers,
      (const char* layers, const void* records, int count, const char* texts, int textBytes, const void* points,
       double scale, double offsetX, double offsetY),
      {
          window.tkWeb.idleLayers(JSON.parse(UTF8ToString(layers)), records, count, texts, textBytes, points, scale,
                                  offsetX, offsetY);
      });
EM_JS(void, tk_js_save_picture,
      (const void* records, int count, const char* texts, int textBytes, const void* points, int width, int height),
      { window.tkWeb.savePicture(records, count, texts, textBytes, points, width, height); });

namespace tk {
namespace {

constexpr const char* kDataDir = "/data";

// A screen at rest: frames without input drew the same picture, left the idle layers'
// look as it was, and changed nothing of the game but its timers' counts and the
// pictures of what plays as layers (idle_check.h). Every further frame without input
// until the first timer fires would change no more, so the timer stops until something
// can change the game: a touch, a key, a prompt's answer, a storage outcome, a resize, a
// setting from the page, or that timer's frame. Meanwhile the page's compositor plays
// the layers, and a phone on a menu or a waiting board spends next to nothing. The
// frames slept through up to a timer are run when the game wakes, all at once and
// before any input, so the game goes as it would have; a screen with no timer running
// sleeps without them. The state is checked once the picture has stood still for a few
// frames (a wink wakes the menu twice, so each waking is kept short), and again only
// after a while when something still runs unseen.
struct RestWatch {
    static constexpr int kStillFrames = 4;   // pictures alike before the state is checked
    static constexpr int kSameStates = 2;    // states alike in a row before the timer stops
    static constexpr int kLookAgainFrames = 60;
    int stillFrames = 0;
    int sameStates = 0;
    std::uint64_t lastState = 0;
    bool asleep = false;
    int sleepFrames = -1;   // frames that may be slept through before a timer fires; -1 for no limit
    double since = 0;       // when the sleep began
    int generation = 0;     // tells a timed wake-up of an earlier sleep from that of this one
};

// The page's one game. Callbacks from JavaScript reach it through the functions below.
struct WebApp {
    std::unique_ptr<Game> game;
    WebCanvas canvas;
    DrawList frame{canvas};
    PresentStep present{canvas};
    // What idles, played by the page as layers over the canvas (on unless the page says).
    IdleLayers idle{canvas};
    std::uint64_t idleShown = ~std::uint64_t{0};  // the layers' version the page has
    double idleScale = 0, idleOffsetX = 0, idleOffsetY = 0;  // and the letterbox it has them at
    bool idleAgain = false;  // the page asks for them again (art that came in since)
    int ticks = 0;  // the timer's wake-ups, for the tests
    StepLoop loop{emscripten_get_now() / 1000};
    FrameInput input;
    tk::FingerNumbers fingers;  // the page's pointer ids; the mouse is finger 1
    bool drawCallByCall = false;  // for comparing the two ways of drawing
    bool drewFirst = false;
    int framesSinceDrawn = 0;
    PromptOnScreen onScreen;
    bool promptShown = false;     // the page shows a prompt
    std::vector<PromptAnswer> recentAnswers;  // for the test hook
    // The effects the page is rendering, a piece per call; each is handed over once whole
    // and let go when the page has its own copy.
    std::array<std::unique_ptr<EffectRender>, kCueCount> renders;
    std::array<std::vector<float>, kCueCount> effects;
    CuePolicy cues;
    std::uint64_t saidCount = 0;  // the narrator's words the page has
    std::string screenLabel;     // the name on the canvas
    // The full-screen button's size and the corner it was given (-1 before the first).
    tk::CornerButton cornerButton;
    int cornerSent = -1;
    double pixelWidth = 0, pixelHeight = 0;
    // The picture of the night the page is making: its records stay here, unchanged,
    // until the page answers, since it draws them once their art is loaded.
    DrawList picture{canvas};
    PictureDone pictureDone;
    RestWatch rest;
    // The timer's wake-ups that came more than 50 ms after the one before (the page was
    // busy), and the longest such wait, for the bench; a rest's sleep does not count.
    double lastTick = 0;
    int lateTicks = 0;
    double longestTick = 0;
};

WebApp* app = nullptr;

double now() { return emscripten_get_now() / 1000; }

// Shows the open prompt the core says to show (PromptOnScreen), hides one that closed or
// was answered.
void syncPrompts() {
    const OpenPrompt* p = app->onScreen.follow(app->game->world.prompts());
    if (!app->onScreen.changed()) return;
    if (app->promptShown) tk_js_hide_prompt();
    app->promptShown = p != nullptr;
    if (p) tk_js_show_prompt(p->id, p->caption.c_str(), p->defaultText.c_str(), p->insertText.c_str());
}

// The frame's orders for the page's sound and vibration (game/cue_policy.h); the page
// itself keeps a hidden page silent and still.
void playCues() {
    const CueOrders& orders = app->cues.afterFrame(*app->game);
    if (orders.silence) tk_js_silence();
    if (orders.volumeChanged) tk_js_volume(orders.volume);
    for (Cue cue : orders.play) tk_js_sound(static_cast<int>(cue));
    for (std::span<const int> pattern : orders.buzz()) tk_js_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

// The narrator's words to the page's live region, and the screen's name to its canvas.
void speak() {
    Game& game = *app->game;
    if (game.narrator.count() != app->saidCount) {
        app->saidCount = game.narrator.count();
        tk_js_say(game.narrator.said().c_str());
    }
    std::string label = game.narrator.screenLabel(game.world);
    if (label != app->screenLabel) {
        app->screenLabel = std::move(label);
        tk_js_screen_label(app->screenLabel.c_str());
    }
}

// The full-screen button to a corner clear of the screen's controls, or hidden.
void placeCornerButton() {
    if (!app->game) return;
    Game& game = *app->game;
    const auto now = app->cornerSent < 0 ? Corner::none : static_cast<Corner>(app->cornerSent);
    const Corner c = freeCorner(shapesToKeepClear(game.world, game.keys), app->canvas.letterbox(), app->pixelWidth,
                                app->pixelHeight, app->cornerButton, now);
    if (static_cast<int>(c) == app->cornerSent) return;
    app->cornerSent = static_cast<int>(c);
    tk_js_corner(app->cornerSent);
}

void logicFrame() {
    FrameInput in = std::move(app->input);
    app->input = {};
    if (!in.pointer.empty() || !in.keys.empty() || !in.answers.empty()) app->rest.stillFrames = 0;
    for (const auto& a : in.answers) app->recentAnswers.push_back(a);
    if (app->recentAnswers.size() > 16) app->recentAnswers.erase(app->recentAnswers.begin());
    app->game->frame(in);
    playCues();
    speak();
    placeCornerButton();
    ++app->framesSinceDrawn;
    syncPrompts();
}

// The layers to the page when their look or the letterbox changed.
void publishLayers() {
    const IdleLayers& idle = app->idle;
    const Letterbox& box = app->canvas.letterbox();
    if (idle.version() == app->idleShown && box.scale == app->idleScale && box.offsetX == app->idleOffsetX &&
        box.offsetY == app->idleOffsetY && !app->idleAgain)
        return;
    app->idleAgain = false;
    if (idle.version() != app->idleShown) app->rest.stillFrames = 0;
    app->idleShown = idle.version();
    app->idleScale = box.scale;
    app->idleOffsetX = box.offsetX;
    app->idleOffsetY = box.offsetY;
    nlohmann::json list = nlohmann::json::array();
    for (const IdleLayer& l : idle.layers()) {
        nlohmann::json steps = nlohmann::json::array();
        for (int s = 0; s < l.period; ++s) {
            const IdleStep& st = idle.steps()[l.firstStep + static_cast<std::size_t>(s)];
            steps.push_back({st.picture, st.scale, st.lift, st.alpha});
        }
        list.push_back({{"id", l.element}, {"box", {l.box.left, l.box.top, l.box.right, l.box.bottom}},
                        {"pivot", {l.pivotX, l.pivotY}}, {"pictures", l.pictures}, {"first", l.firstRecord},
                        {"per", l.recordsPerPicture}, {"phase", l.phase}, {"look", l.look},
                        {"steps", std::move(steps)}});
    }
    const nlohmann::json out = {{"version", idle.version()}, {"frame", app->game->world.frameCount()},
                                {"layers", std::move(list)}};
    const DrawList& p = idle.pictures();
    tk_js_idle_layers(out.dump().c_str(), p.records().data(), static_cast<int>(p.records().size()), p.texts().data(),
                      static_cast<int>(p.texts().size()), p.points().data(), box.scale, box.offsetX, box.offsetY);
}

void draw() {
    app->framesSinceDrawn = 0;
    app->frame.clear();
    app->game->draw(app->frame);
    publishLayers();
    const int w = static_cast<int>(app->canvas.pixelWidth()), h = static_cast<int>(app->canvas.pixelHeight());
    const PresentStep::Show show = app->present.step(app->frame, app->canvas.letterbox(), w, h);
    if (show == PresentStep::Show::nothing) {
        ++app->rest.stillFrames;
        return;
    }
    app->rest.stillFrames = 0;
    // app->frame now holds the frame drawn before.
    const DrawList& next = app->present.next();
    if (app->drawCallByCall) {
        app->canvas.beginFrame();
        next.replay(app->canvas);
    } else {
        const bool whole = show == PresentStep::Show::whole;
        app->canvas.present(next, whole, app->present.pixelAreas());
    }
    if (!app->drewFirst) {
        app->drewFirst = true;
        tk_js_first_frame();
    }
}

// The whole canvas is drawn at the next frame (resized, or drawn again for the bench).
void redrawWhole() { app->present.redrawWhole(); }

void wake();

// A sleep up to a timer's frame is over: the game wakes at that frame's time.
void timedWake(void* generation) {
    if (app->rest.asleep && app->rest.generation == static_cast<int>(reinterpret_cast<std::intptr_t>(generation)))
        wake();
}

// Stops the timer once the screen is at rest (RestWatch).
void watchRest() {
    RestWatch& rest = app->rest;
    if (rest.stillFrames < RestWatch::kStillFrames) {
        rest.sameStates = 0;
        return;
    }
    const std::uint64_t state = idleFingerprint(*app->game);
    rest.sameStates = state == rest.lastState ? rest.sameStates + 1 : 0;
    rest.lastState = state;
    const int next = app->game->world.framesToNextTimer();
    if (rest.sameStates >= RestWatch::kSameStates && app->game->world.prompts().openPrompts().empty() && next != 1) {
        rest.asleep = true;
        rest.since = now();
        rest.sleepFrames = next < 0 ? -1 : next - 1;
        ++rest.generation;
        emscripten_pause_main_loop();
        if (next > 0)
            emscripten_async_call(timedWake, reinterpret_cast<void*>(static_cast<std::intptr_t>(rest.generation)),
                                  static_cast<int>(rest.sleepFrames * StepLoop::kFrameSeconds * 1000));
    } else if (rest.sameStates == 0 && rest.stillFrames > RestWatch::kStillFrames) {
        // Something still runs unseen (a timer, a walk): look again two seconds later, so
        // the dumps cost a frame now and then, not every frame.
        rest.stillFrames = RestWatch::kStillFrames - RestWatch::kLookAgainFrames;
    }
}

// Something from outside may change the game: the timer runs again, from now on, with
// no frames to catch up (the frames slept through would have changed nothing).
void wake() {
    if (!app->rest.asleep) return;
    // The frames slept through before a timer, as they would have run.
    if (app->rest.sleepFrames > 0) {
        const int due = static_cast<int>(std::floor((now() - app->rest.since) / StepLoop::kFrameSeconds + 1e-6));
        for (int i = std::min(due, app->rest.sleepFrames); i > 0; --i) logicFrame();
    }
    const int generation = app->rest.generation;
    app->rest = {};
    app->rest.generation = generation;
    app->lastTick = 0;
    app->loop = StepLoop(now());
    emscripten_resume_main_loop();
}

void tick() {
    if (!app || !app->game) return;
    ++app->ticks;
    const double t = now();
    if (app->lastTick > 0 && t - app->lastTick > 0.05) {
        ++app->lateTicks;
        app->longestTick = std::max(app->longestTick, t - app->lastTick);
    }
    app->lastTick = t;
    const int ran = app->loop.step(now(), logicFrame);
    // The picture only changes with a logic frame (a resize draws on its own).
    if (app->framesSinceDrawn > 0) draw();
    if (ran > 0) watchRest();
}

std::string imagesJson() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& info : AssetManifest::builtIn().all())
        list.push_back({{"name", info.name}, {"frames", info.frames}, {"width", info.width},
                        {"height", info.height}, {"originX", info.originX}, {"originY", info.originY}});
    return list.dump();
}

std::string fontsJson() {
    nlohmann::json list = nlohmann::json::array();
    for (int r = 0; r < kFontRoleCount; ++r) {
        const FontRoleEntry& e = fontRoleEntry(static_cast<FontRole>(r));
        list.push_back({{"file", e.file}, {"family", e.family}, {"size", e.size}});
    }
    return list.dump();
}

}  // namespace
}  // namespace tk

using tk::app;

extern "C" {

// The stored files are in /data, the art and the fonts are loaded: the game starts.
// seed < 0: seeded from the clock. screen: where to open instead of the main menu (the
// address's ?screen=, as the desktop's --screen), empty or unknown for the main menu.
// languages: the browser's, most preferred first, one a line; reducedMotion: 1 where it
// asks for less motion.
EMSCRIPTEN_KEEPALIVE void tk_start(double seed, int drawCallByCall, const char* screen, const char* languages,
                                   int reducedMotion) {
    if (app->game) return;
    tk::Services services;
    std::istringstream lines(languages ? languages : "");
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) services.system.languages.push_back(line);
    services.system.reducedMotion = reducedMotion != 0;
    services.dataDir = tk::kDataDir;
    services.clockSeed = [seed] {
        return static_cast<std::uint64_t>(seed >= 0 ? seed : tk_js_clock_seed());
    };
    services.persist = [](int ticket, const std::string& file) { tk_js_persist(ticket, file.c_str()); };
    services.touchPoints = [] { return tk_js_touch_points(); };
    services.quit = [] {
        emscripten_cancel_main_loop();
        tk_js_quit();
    };
    // The page squeezes and unsqueezes house-cards links with CompressionStream.
    services.shareHouseCards = [](const std::string& json) { tk_js_share_house(json.c_str()); };
    services.saveHouseCards = [](const std::string& text) { tk_js_save_house(text.c_str()); };
    services.openHouseLink = [](const std::string& link) { tk_js_open_house_link(link.c_str()); };
    // Emscripten's local time is the browser's, in its own time zone.
    services.today = [] {
        const std::time_t now = std::time(nullptr);
        char day[16];
        return std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&now)) ? std::string(day) : std::string();
    };
    // The page draws the picture of the night from its records, as it draws a frame, and
    // shares or downloads the PNG; tk_picture_done brings the answer.
    services.savePicture = [](const std::function<void(tk::Canvas&)>& draw, const tk::PictureDone& done) {
        if (app->pictureDone) return done(tk::PictureOutcome::failed, {});  // the core asks one at a time
        app->picture.clear();
        draw(app->picture);
        app->pictureDone = done;
        const auto& r = app->picture.records();
        tk_js_save_picture(r.data(), static_cast<int>(r.size()), app->picture.texts().data(),
                           static_cast<int>(app->picture.texts().size()), app->picture.points().data(),
                           static_cast<int>(tk::kNightPictureWidth), static_cast<int>(tk::kNightPictureHeight));
    };
    app->drawCallByCall = drawCallByCall != 0;
    app->game = std::make_unique<tk::Game>(services);
    app->game->world.setIdleLayers(&app->idle);
    if (screen && *screen && app->game->hasScreen(screen)) app->game->setFirstScreen(screen);
    app->game->world.start();
    app->loop = tk::StepLoop(tk::now());
    // Woken by a timer at the logic's own rate, not at every display frame: a still
    // screen then asks the browser for no frames at all, and a frame that changed is
    // shown with the next one.
    emscripten_set_main_loop(tk::tick, 30, 0);
}

EMSCRIPTEN_KEEPALIVE void tk_resize(double pixelWidth, double pixelHeight) {
    app->canvas.resize(pixelWidth, pixelHeight);
    app->pixelWidth = pixelWidth;
    app->pixelHeight = pixelHeight;
    app->cornerButton = {tk_js_corner_side(), tk_js_corner_margin()};
    tk::redrawWhole();
    if (!app->game) return;
    tk::placeCornerButton();
    tk::wake();
    tk::draw();
}

// type a PointerPhase; x and y in the canvas's device pixels; id the page's pointer id,
// mouse 1 for the mouse (finger 1 whenever no touch holds it). A cancelled touch comes
// as a release.
EMSCRIPTEN_KEEPALIVE void tk_pointer(int type, double x, double y, double id, int mouse) {
    if (!app->game) return;
    tk::wake();
    using T = tk::PointerEvent::Type;
    const auto key = mouse ? tk::FingerNumbers::kMouseId : static_cast<std::int64_t>(id);
    const auto phase = static_cast<tk::PointerPhase>(type);
    int finger = 0;
    if (phase == tk::PointerPhase::press) finger = mouse ? (app->fingers.takeMouse() ? 1 : 0) : app->fingers.press(key);
    else if (phase == tk::PointerPhase::move) finger = mouse && !app->fingers.anyDown() ? 1 : app->fingers.find(key);
    else finger = app->fingers.lift(key);
    if (!finger) return;
    const tk::Point p = app->canvas.letterbox().toLayout(x, y);
    app->input.pointer.push_back(
        {phase == tk::PointerPhase::press ? T::press : phase == tk::PointerPhase::move ? T::move : T::release, p.x, p.y,
         finger});
    // The release's frame runs within the page's handler, so a prompt it opens is
    // focused there and a phone shows its keyboard.
    if (phase == tk::PointerPhase::release && finger == 1) app->loop.stepNow(tk::now(), tk::logicFrame);
}

// key: its place in tk::kPageKeys.
EMSCRIPTEN_KEEPALIVE void tk_key(int key, int down) {
    if (!app->game || key < 0 || key >= static_cast<int>(std::size(tk::kPageKeys))) return;
    tk::wake();
    app->input.keys.push_back({tk::kPageKeys[key].key, down != 0});
}

EMSCRIPTEN_KEEPALIVE void tk_answer(int id, int accepted, const char* text) {
    if (!app->game) return;
    tk::wake();
    app->onScreen.answered(id);
    app->input.answers.push_back({id, accepted != 0, text ? text : ""});
    tk::syncPrompts();
}

EMSCRIPTEN_KEEPALIVE void tk_settled(int ticket, int persisted) {
    if (!app->game) return;
    tk::wake();
    app->game->world.storage().settle(ticket, persisted != 0);
}

// The page is hidden or closed (visibilitychange, pagehide): the running game is kept as
// it stands, now, since a hidden page may be discarded without another frame.
EMSCRIPTEN_KEEPALIVE void tk_keep() {
    if (!app->game) return;
    tk::keepGameNow(app->game->world);
}

EMSCRIPTEN_KEEPALIVE int tk_language() { return app->game ? static_cast<int>(app->game->state.taal) : 1; }

// The test hook's half (window.tapkeizer in page/hook.js).
EMSCRIPTEN_KEEPALIVE const char* tk_dump() {
    static std::string out;
    out = app->game ? tk::dumpGame(*app->game) : "null";
    return out.c_str();
}

// What a finger presses on the screen shown, as [{kind, left, top, right, bottom}] in
// layout pixels.
EMSCRIPTEN_KEEPALIVE const char* tk_controls() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    if (app->game)
        for (const tk::Element* e : tk::pressables(app->game->world, app->game->keys)) {
            const tk::Box b = tk::boundsOf(e->shape());
            list.push_back({{"kind", e->kind}, {"left", b.left}, {"top", b.top}, {"right", b.right}, {"bottom", b.bottom}});
        }
    out = list.dump();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int tk_set(const char* name, const char* value) {
    if (app->game) tk::wake();
    return app->game && tk::setStateField(*app->game, name, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tk_store_setting(const char* section, const char* key, double value) {
    if (!app->game) return 0;
    tk::wake();
    tk::SettingsFile file(tk::kDataDir, &app->game->world.storage());
    file.writeNumber(section, key, value);
    return file.close() ? file.ticket() : 0;
}

// The pack of house cards an opened or pasted link carried, unsqueezed by the page: 0
// when the house-cards screen now asks whether to add it, otherwise why it was refused
// (tk::LinkProblem).
EMSCRIPTEN_KEEPALIVE int tk_house_offer(const char* json) {
    if (!app->game || !json) return static_cast<int>(tk::LinkProblem::broken);
    tk::wake();
    return static_cast<int>(app->game->offerHouseCards(json));
}

// What became of the picture of the night (tk::PictureOutcome) and the file's name; its
// records are let go.
EMSCRIPTEN_KEEPALIVE void tk_picture_done(int outcome, const char* name) {
    if (!app->pictureDone) return;
    const auto done = std::move(app->pictureDone);
    app->pictureDone = nullptr;
    app->picture.clear();
    if (!app->game) return;
    tk::wake();
    const bool known = outcome >= 0 && outcome <= static_cast<int>(tk::PictureOutcome::failed);
    done(known ? static_cast<tk::PictureOutcome>(outcome) : tk::PictureOutcome::failed, name ? name : "");
}

// Writes one of the data files whole, as the game will.
EMSCRIPTEN_KEEPALIVE int tk_store_file(const char* name, const char* text) {
    const std::string file = name ? name : "";
    if (!app->game || std::find(std::begin(tk::kStoredFiles), std::end(tk::kStoredFiles), file) == std::end(tk::kStoredFiles))
        return 0;
    tk::wake();
    std::string error;
    return app->game->world.storage().write(file, text, error);
}

// The effects for Web Audio, rendered a piece at a time so no call holds the page for
// long: tk_effect_step computes one piece of a cue's effect (a tk::EffectStep: whole,
// more left, or no such cue); then tk_effect and tk_effect_length give its samples
// (mono floats at tk_effect_rate) and tk_effect_free lets them go once the page has
// copied them. The gain every voice is mixed at.
EMSCRIPTEN_KEEPALIVE int tk_cue_count() { return tk::kCueCount; }
EMSCRIPTEN_KEEPALIVE int tk_effect_step(int cue) {
    if (cue < 0 || cue >= tk::kCueCount) return static_cast<int>(tk::EffectStep::noSuchCue);
    auto& render = app->renders[static_cast<std::size_t>(cue)];
    if (!render) render = std::make_unique<tk::EffectRender>(static_cast<tk::Cue>(cue));
    if (render->step()) return static_cast<int>(tk::EffectStep::more);
    app->effects[static_cast<std::size_t>(cue)] = render->take();
    render.reset();
    return static_cast<int>(tk::EffectStep::whole);
}
EMSCRIPTEN_KEEPALIVE const float* tk_effect(int cue) {
    if (cue < 0 || cue >= tk::kCueCount) return nullptr;
    return app->effects[static_cast<std::size_t>(cue)].data();
}
EMSCRIPTEN_KEEPALIVE int tk_effect_length(int cue) {
    if (cue < 0 || cue >= tk::kCueCount) return 0;
    return static_cast<int>(app->effects[static_cast<std::size_t>(cue)].size());
}
EMSCRIPTEN_KEEPALIVE void tk_effect_free(int cue) {
    if (cue < 0 || cue >= tk::kCueCount) return;
    std::vector<float>().swap(app->effects[static_cast<std::size_t>(cue)]);
}
EMSCRIPTEN_KEEPALIVE int tk_effect_rate() { return tk::synth::kSampleRate; }
EMSCRIPTEN_KEEPALIVE double tk_mix_gain() { return tk::kMixGain; }

// What the game's own quit does.
EMSCRIPTEN_KEEPALIVE void tk_quit() {
    if (!app->game) return;
    tk::wake();
    app->game->world.quit();
}

// 1 (the page's default): what idles plays as layers over the canvas; 0: the canvas
// draws everything, as the desktop does.
EMSCRIPTEN_KEEPALIVE void tk_idle_layers(int on) {
    app->idle.setOn(on != 0);
    tk::redrawWhole();
    if (!app->game) return;
    tk::wake();
    tk::draw();
}

// 1: draw call by call; 0: the whole frame from its draw list.
EMSCRIPTEN_KEEPALIVE void tk_draw_call_by_call(int on) { app->drawCallByCall = on != 0; }

// Draws the current frame n times over, for comparing the two ways of drawing.
EMSCRIPTEN_KEEPALIVE void tk_redraw(int n) {
    for (int i = 0; i < n && app->game; ++i) {
        app->idleAgain = true;
        tk::redrawWhole();
        tk::draw();
    }
}

// The late wake-ups of the timer since the last call with reset 1: their count, or with
// longest 1 the longest wait in milliseconds.
EMSCRIPTEN_KEEPALIVE double tk_late_ticks(int longest, int reset) {
    const double v = longest ? app->longestTick * 1000 : app->lateTicks;
    if (reset) {
        app->lateTicks = 0;
        app->longestTick = 0;
    }
    return v;
}

// 1 while the timer stands still on a screen at rest.
// Which fingers the game holds down now, finger n as bit n - 1 (the browser tests).
EMSCRIPTEN_KEEPALIVE int tk_fingers() {
    int mask = 0;
    if (app->game)
        for (int n = 1; n <= tk::kFingers; ++n)
            if (app->game->world.finger(n).down) mask |= 1 << (n - 1);
    return mask;
}

EMSCRIPTEN_KEEPALIVE int tk_resting() { return app->rest.asleep ? 1 : 0; }
// The frames a rest may sleep through before a timer's frame wakes it, -1 for none; and
// how often the timer has woken the game so far (the tests).
EMSCRIPTEN_KEEPALIVE int tk_rest_frames() { return app->rest.asleep ? app->rest.sleepFrames : 0; }
EMSCRIPTEN_KEEPALIVE int tk_ticks() { return app->ticks; }
// The top of the WebAssembly's heap (what the game has taken of its memory so far, never
// given back) and the memory's whole size, in bytes: the bench reads its peak.
EMSCRIPTEN_KEEPALIVE double tk_heap_top() { return static_cast<double>(reinterpret_cast<std::uintptr_t>(sbrk(0))); }
EMSCRIPTEN_KEEPALIVE double tk_memory_size() { return static_cast<double>(emscripten_get_heap_size()); }

// A tk::Persistence.
EMSCRIPTEN_KEEPALIVE int tk_outcome(int ticket) {
    return static_cast<int>(app->game ? app->game->world.storage().outcome(ticket) : tk::Persistence::failed);
}

EMSCRIPTEN_KEEPALIVE int tk_open_prompt(const char* caption, const char* text) {
    if (!app->game) return 0;
    tk::wake();
    const int id = app->game->world.prompt(caption, text);
    tk::syncPrompts();
    return id;
}

EMSCRIPTEN_KEEPALIVE const char* tk_answers() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : app->recentAnswers) list.push_back({{"id", a.id}, {"accepted", a.accepted}, {"text", a.text}});
    out = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

}  // extern "C"

int main() {
    // Emscripten starts with a umask of 0777, so every file the core creates would be
    // made without permissions and could not be read back: the usual mask instead.
    ::umask(022);
    app = new tk::WebApp();
    app->idle.setOn(true);
    const std::string images = tk::imagesJson(), fonts = tk::fontsJson(), layout = tk::drawRecordLayoutJson();
    const std::string names = tk::pageNamesJson();
    tk_js_boot(images.c_str(), fonts.c_str(), layout.c_str(), names.c_str());
    return 0;
}
