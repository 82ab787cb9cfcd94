// The desktop's text prompt overlay over a real game: it takes every key, text and
// pointer event while it is open, edits whole characters, and answers by the prompt's
// number; the game underneath keeps its screen and its developer flag.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "prompt_overlay.h"
#include "game/game.h"
#include "state/screen_names.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

class OverlayOnGame : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A window of the layout's own size, so window and layout pixels are the same.
        window_ = SDL_CreateWindow("t", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        dir_ = fs::temp_directory_path() / ("tapkeizer-overlay-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Services s;
        s.dataDir = dir_.string();
        game_ = std::make_unique<Game>(s);
        game_->setFirstScreen(screens::kSetup);
        game_->world.start();
        overlay_ = std::make_unique<PromptOverlay>(window_, renderer_, box_);
    }
    void TearDown() override {
        overlay_.reset();
        game_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        fs::remove_all(dir_);
    }

    // One game frame with the given input, then the overlay follows the open prompts.
    void frame(FrameInput in = {}) {
        game_->frame(in);
        overlay_->sync(game_->world.prompts(), game_->state.taal);
    }
    void tapKind(const std::string& kind) {
        const Point p = centreOf(game_->world.firstOfKind(kind)->shape());
        FrameInput press, release;
        press.pointer.push_back({PointerEvent::Type::press, p.x, p.y});
        release.pointer.push_back({PointerEvent::Type::release, p.x, p.y});
        frame(press);
        frame(release);
    }
    // Hands an event to the overlay; answers collect for the next game frame.
    bool give(const SDL_Event& ev) { return overlay_->handle(ev, pending_.answers); }
    bool key(SDL_Keycode k, bool down = true, Uint16 mod = KMOD_NONE) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = k;
        ev.key.keysym.mod = mod;
        return give(ev);
    }
    bool text(const char* utf8, bool composing = false) {
        SDL_Event ev{};
        ev.type = composing ? SDL_TEXTEDITING : SDL_TEXTINPUT;
        std::snprintf(composing ? ev.edit.text : ev.text.text, sizeof ev.text.text, "%s", utf8);
        return give(ev);
    }
    bool click(int x, int y, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        return give(ev);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Letterbox box_ = Letterbox::fit(1920, 1080);
    fs::path dir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<PromptOverlay> overlay_;
    FrameInput pending_;
};

TEST_F(OverlayOnGame, TakesEveryKeyTextAndTouchUntilOkAnswersItsPrompt) {
    tapKind("naam_player1");
    ASSERT_TRUE(overlay_->shown());
    const int id = game_->world.prompts().openPrompts().back().id;

    // Typing, whole characters deleted, the input method's composition kept apart.
    EXPECT_TRUE(text("Zo\xC3\xAB"));
    EXPECT_TRUE(text("\xF0\x9F\x8D\xBA"));
    EXPECT_EQ(overlay_->text(), "Zo\xC3\xAB\xF0\x9F\x8D\xBA");
    EXPECT_TRUE(key(SDLK_BACKSPACE));
    EXPECT_EQ(overlay_->text(), "Zo\xC3\xAB");
    EXPECT_TRUE(key(SDLK_BACKSPACE));
    EXPECT_EQ(overlay_->text(), "Zo");
    EXPECT_TRUE(text("\xC3\xAB "));
    EXPECT_TRUE(text("\xE3\x81\x8B", true));
    EXPECT_EQ(overlay_->composition(), "\xE3\x81\x8B");
    EXPECT_TRUE(key(SDLK_BACKSPACE)) << "while composing, the input method's own";
    EXPECT_EQ(overlay_->text(), "Zo\xC3\xAB ");
    EXPECT_TRUE(text("\xE3\x81\x8B"));
    EXPECT_TRUE(overlay_->composition().empty());

    // Keys that mean something to the game, and a tap on the start button underneath.
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_SPACE, SDLK_LSHIFT, SDLK_KP_5, SDLK_KP_1}) {
        EXPECT_TRUE(key(k, true)) << k;
        EXPECT_TRUE(key(k, false)) << k;
    }
    EXPECT_EQ(overlay_->text(), "Zo\xC3\xAB ") << "one Backspace, one character";
    EXPECT_TRUE(text("\xE3\x81\x8B"));
    const Point start = centreOf(game_->world.firstOfKind("start")->shape());
    EXPECT_TRUE(click(static_cast<int>(start.x), static_cast<int>(start.y), true));
    EXPECT_TRUE(click(static_cast<int>(start.x), static_cast<int>(start.y), false));
    // A press on OK that ends elsewhere does not answer.
    EXPECT_TRUE(click(1220, 705, true));
    EXPECT_TRUE(click(100, 100, false));
    EXPECT_TRUE(pending_.answers.empty());
    frame();
    frame();
    EXPECT_EQ(game_->world.screenName(), screens::kSetup);
    EXPECT_EQ(game_->state.debug, 0);
    EXPECT_TRUE(overlay_->shown()) << "the game's frames go on under the prompt";

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(give(window)) << "the window's own events still reach the program";

    EXPECT_TRUE(click(1220, 705, true));
    EXPECT_TRUE(click(1220, 705, false));
    ASSERT_EQ(pending_.answers.size(), 1u);
    EXPECT_EQ(pending_.answers[0].id, id);
    EXPECT_TRUE(pending_.answers[0].accepted);
    EXPECT_FALSE(overlay_->shown());
    EXPECT_FALSE(key(SDLK_BACKSPACE)) << "closed, keys go to the game again";
    frame(std::move(pending_));
    EXPECT_EQ(game_->state.player[1], "Zo\xC3\xAB \xE3\x81\x8B");
    EXPECT_EQ(game_->world.screenName(), screens::kSetup);
}

TEST_F(OverlayOnGame, EnterAcceptsEscapeCancelsAndTheShownPromptKeepsWhatIsTyped) {
    tapKind("naam_player2");
    text("Half");
    // Another prompt opens under the one on screen: the shown one stays, with its text.
    tapKind("naam_player1");
    const auto& open = game_->world.prompts().openPrompts();
    ASSERT_EQ(open.size(), 2u);
    const int second = open[0].id, first = open[1].id;
    ASSERT_TRUE(overlay_->shown());
    EXPECT_EQ(overlay_->text(), "Half");
    text(" escaped");
    EXPECT_TRUE(key(SDLK_ESCAPE));
    ASSERT_EQ(pending_.answers.size(), 1u);
    overlay_->sync(game_->world.prompts(), game_->state.taal);
    EXPECT_TRUE(key(SDLK_ESCAPE, false)) << "the release of the Escape that cancelled is no back key";
    EXPECT_EQ(pending_.answers[0].id, second);
    EXPECT_FALSE(pending_.answers[0].accepted);
    // The one waiting shows next, from its own empty default.
    overlay_->sync(game_->world.prompts(), game_->state.taal);
    ASSERT_TRUE(overlay_->shown());
    EXPECT_EQ(overlay_->text(), "");
    text("Bo");
    EXPECT_TRUE(key(SDLK_RETURN));
    ASSERT_EQ(pending_.answers.size(), 2u);
    EXPECT_FALSE(overlay_->shown());
    EXPECT_TRUE(key(SDLK_RETURN, false));
    EXPECT_FALSE(key(SDLK_ESCAPE, false)) << "a key pressed after the prompt closed is the game's";
    EXPECT_EQ(pending_.answers[1].id, first);
    frame(std::move(pending_));
    EXPECT_EQ(game_->state.player[1], "Bo");
    EXPECT_EQ(game_->state.player[2], "Player 2");
    EXPECT_FALSE(overlay_->shown());
}

}  // namespace
}  // namespace tk
