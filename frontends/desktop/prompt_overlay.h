#pragma once
// The text prompt on the desktop: the open prompt of the game that the core says to show
// (PromptOnScreen in engine/prompt.h), drawn over the game in its own style (caption,
// a text field with a caret, OK and Cancel). Typing
// comes through SDL text input (UTF-8, with the input method's composition shown);
// Backspace deletes one whole character, Enter accepts, Escape cancels, Ctrl+V pastes.
// While it is shown it takes every key, text and pointer event, so none reaches the
// game underneath; the game's frames go on meanwhile.
#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "engine/input.h"
#include "draw/letterbox.h"
#include "engine/prompt.h"
#include "text/catalog.h"

namespace tk {

class PromptOverlay {
public:
    // Text input stays off while no prompt is shown, so an input method never holds on
    // to the game's keys.
    PromptOverlay(SDL_Window* window, SDL_Renderer* renderer, const Letterbox& letterbox)
        : window_(window), renderer_(renderer), box_(letterbox) {
        SDL_StopTextInput();
    }

    // Follows the game's open prompts after each frame: the one PromptOnScreen picks is
    // shown; a newly shown one starts from its default text.
    // `taal` picks the language of the Cancel button.
    void sync(const PromptService& prompts, double taal);
    bool shown() const { return shownId_ != 0; }
    // Takes the event while a prompt is shown: true for every key, text and pointer
    // event (the caller passes it on to nobody), false otherwise. The release of a key
    // pressed while it was shown is taken too, also after it closed: Escape cancels on
    // its press, and its release must not reach the game as the back key. An accepted or
    // cancelled prompt adds its answer to `answers`.
    bool handle(const SDL_Event& ev, std::vector<PromptAnswer>& answers);
    void draw(Canvas& canvas);

    const std::string& text() const { return text_; }
    const std::string& composition() const { return composition_; }

    // Where things stand, in layout pixels.
    static constexpr double kPanelX = 960, kPanelY = 540;
    static constexpr double kCaptionY = 372, kFieldY = 538, kButtonY = 705;
    static constexpr double kCancelX = 700, kOkX = 1220, kButtonScale = 0.8;
    // With a button that puts a placeholder in, the three stand wider apart.
    static constexpr double kInsertX = 960, kCancelWideX = 610, kOkWideX = 1310;

private:
    enum class Part { none, ok, cancel, insert };
    double cancelX() const { return insert_.empty() ? kCancelX : kCancelWideX; }
    double okX() const { return insert_.empty() ? kOkX : kOkWideX; }
    void answer(bool accepted, std::vector<PromptAnswer>& answers);
    void deleteLastCharacter();
    Part partAt(double wx, double wy) const;  // window coordinates
    void placeInputRect() const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    const Letterbox& box_;
    int shownId_ = 0;
    std::string caption_, text_, composition_;
    std::string insert_;  // what the prompt's third button types, empty for no such button
    PromptOnScreen onScreen_;
    std::set<SDL_Keycode> held_;  // keys pressed while a prompt was shown, not yet released
    Part pressed_ = Part::none;
    const Catalog* words_ = &catalogOr(1, 1);
};

}  // namespace tk
