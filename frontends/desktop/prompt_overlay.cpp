/*
 * Holds an editable copy of one prompt's text and turns it into an answer on OK, Cancel or their
 * keys. Calling sync chooses the prompt and starts or stops SDL text input, handle edits the text
 * and tracks the pressed button, and draw reads that state without changing it. The shared switch
 * is shownId_: at 0, draw paints nothing and handle takes no more than the release of a key it saw
 * pressed. Hit tests and drawing use the same button positions, which widen together when there is
 * an insert button.
 */
#include "prompt_overlay.h"

#include <algorithm>

#include "draw/assets.h"
#include "typeset/text_layout.h"
#include "typeset/utf8.h"
#include "text/catalog.h"

namespace tk {

namespace {

// The field is 900 wide around 960, so its left edge is 510 and the text starts at 542; the room
// of 836 leaves the same 32 at the right.
constexpr double kFieldTextLeft = 960 - 450 + 32;  // inside the field's rim
constexpr double kFieldRoom = 900 - 64;
constexpr Color kInk{42, 23, 12};  // dark brown, for the cream field

// Tests the shape of the image as placed; an image the manifest does not know is never hit.
bool inside(const char* image, double x, double y, double scale, Point p) {
    const ImageInfo* info = AssetManifest::builtIn().find(image);
    return info && contains(placedShape(*info, x, y, scale, scale), p);
}

}  // namespace

void PromptOverlay::sync(const PromptService& prompts, double taal) {
    // The buttons in the language in force; a number without a catalog reads English.
    words_ = &catalogOr(taal, 2);
    // Which prompt shows is the core's rule (engine/prompt.h).
    const OpenPrompt* shownPrompt = onScreen_.follow(prompts);
    const int id = shownPrompt ? shownPrompt->id : 0;
    // The same prompt as last time leaves early, or each frame would put the default text back
    // over what was typed.
    if (id == shownId_) return;
    shownId_ = id;
    // A press or composition begun under the former prompt must not carry over to this one. The
    // keys in held_ do stay, since their releases are still to come.
    pressed_ = Part::none;
    composition_.clear();
    if (!shownPrompt) {
        SDL_StopTextInput();
        return;
    }
    caption_ = shownPrompt->caption;
    text_ = shownPrompt->defaultText;
    insert_ = shownPrompt->insertText;
    SDL_StartTextInput();
    placeInputRect();
}

void PromptOverlay::placeInputRect() const {
    // The input method's candidate window opens next to the field.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    // The letterbox works in output pixels and SDL's text rectangle in window units. With a window
    // 1280 wide and an output of 2560, an x of 600 becomes 300.
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // An empty output would divide by zero below, so the window's size stands in.
    if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
    const Point a = box_.toWindow(960 - 450, kFieldY - 55), b = box_.toWindow(960 + 450, kFieldY + 55);
    SDL_Rect r{static_cast<int>(a.x * ww / pw), static_cast<int>(a.y * wh / ph),
               static_cast<int>((b.x - a.x) * ww / pw), static_cast<int>((b.y - a.y) * wh / ph)};
    SDL_SetTextInputRect(&r);
}

// Goes the opposite way to placeInputRect: window units to output pixels, then to the layout. A
// window without area hits nothing, which also keeps the divisions sound.
PromptOverlay::Part PromptOverlay::partAt(double wx, double wy) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (ww <= 0 || wh <= 0) return Part::none;
    const Point p = box_.toLayout(wx * pw / ww, wy * ph / wh);
    if (inside("btn_small", okX(), kButtonY, kButtonScale, p)) return Part::ok;
    if (inside("btn_small", cancelX(), kButtonY, kButtonScale, p)) return Part::cancel;
    if (!insert_.empty() && inside("btn_small", kInsertX, kButtonY, kButtonScale, p)) return Part::insert;
    return Part::none;
}

// The id goes into the answer and to onScreen_ before it is cleared. A cancelled prompt answers
// with empty text, whatever was typed.
void PromptOverlay::answer(bool accepted, std::vector<PromptAnswer>& answers) {
    answers.push_back({shownId_, accepted, accepted ? text_ : std::string()});
    onScreen_.answered(shownId_);
    shownId_ = 0;
    pressed_ = Part::none;
    composition_.clear();
    SDL_StopTextInput();
}

// Cuts at the end of the last character but one. For "aé" the ends are 1 and 3, so the text
// shrinks to 1 byte; a single character leaves nothing.
void PromptOverlay::deleteLastCharacter() {
    if (text_.empty()) return;
    const auto ends = characterEnds(text_);
    text_.resize(ends.size() >= 2 ? ends[ends.size() - 2] : 0);
}

bool PromptOverlay::handle(const SDL_Event& ev, std::vector<PromptAnswer>& answers) {
    // Stands before the test of shown(), because the key that closed the prompt is released when
    // none is shown any more.
    if (ev.type == SDL_KEYUP && held_.erase(ev.key.keysym.sym)) return true;
    if (!shown()) return false;
    switch (ev.type) {
        case SDL_TEXTINPUT:
            text_ += ev.text.text;
            // The committed text replaces the composition; kept, it would be drawn a second time
            // behind it.
            composition_.clear();
            return true;
        case SDL_TEXTEDITING:
            composition_ = ev.edit.text;
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = ev.key.keysym.sym;
            // Noted before the composition check, so the releases of composing keys are taken as
            // well.
            held_.insert(k);
            // While the input method composes, its keys are its own.
            if (!composition_.empty()) return true;
            // Letters need no case here, as their text arrives by SDL_TEXTINPUT.
            if (k == SDLK_BACKSPACE) deleteLastCharacter();
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) answer(true, answers);
            else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) answer(false, answers);
            else if (k == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    text_ += clip;
                    SDL_free(clip);
                }
            }
            return true;
        }
        // Reached by a key that went down before the prompt opened.
        case SDL_KEYUP: return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN;
            double wx = 0, wy = 0;
            if (ev.type == SDL_FINGERDOWN || ev.type == SDL_FINGERUP) {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                // SDL gives fingers as fractions of the window: 0.5 in a window 1280 wide is 640.
                // The mouse is in window units already.
                wx = ev.tfinger.x * ww;
                wy = ev.tfinger.y * wh;
            } else {
                if (ev.button.button != SDL_BUTTON_LEFT) return true;
                wx = ev.button.x;
                wy = ev.button.y;
            }
            const Part at = partAt(wx, wy);
            // A press beside the buttons stores none, so sliding onto a button and letting go
            // there does nothing.
            if (down) pressed_ = at;
            else {
                // A button acts when the press that began on it ends on it; the caret stands
                // at the end, so a placeholder goes there.
                if (at == Part::insert && at == pressed_) text_ += insert_;
                else if (at != Part::none && at == pressed_) answer(at == Part::ok, answers);
                pressed_ = Part::none;
            }
            return true;
        }
        // Motion leaves pressed_ alone, so a pointer may slide off a button and back before its
        // release.
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL: return true;
        default: return false;
    }
}

void PromptOverlay::draw(Canvas& canvas) {
    if (!shown()) return;
    // The game dims under the prompt: one band as tall as the layout, its round ends
    // far outside it.
    canvas.thickPolyline({{{-2000, 540}, {3920, 540}}, 540}, colors::black, 0.5);
    canvas.image("prompt_panel", 0, kPanelX, kPanelY, 1, 1, 0, colors::white, 1);
    drawText(canvas, FontRole::panelTitle, fitLine(canvas, FontRole::panelTitle, caption_, 1000), kPanelX, kCaptionY,
             HAlign::centre, VAlign::middle, colors::white);
    canvas.image("prompt_field", 0, 960, kFieldY, 1, 1, 0, colors::white, 1);

    // The end of the text stays in view, where the caret is; a text too long for the
    // field loses its beginning to an ellipsis.
    const std::string typed = shownText(text_.size() > 400 ? text_.substr(text_.size() - 400) : text_) + composition_;
    const std::string ellipsis = "\xE2\x80\xA6";
    // Just the last 400 bytes are laid out, which bounds the measuring; a longer text gets its
    // ellipsis even if those bytes fit.
    const bool cutBefore = text_.size() > 400;
    std::string line = cutBefore ? ellipsis + typed : typed;
    if (canvas.textWidth(FontRole::label, line) > kFieldRoom) {
        // The fewest characters dropped from the front that make it fit.
        const auto ends = characterEnds(typed);
        // Halves the range until lo is the first index whose remainder fits. If 3 of 10 characters
        // must go, the middles 5, 2 and 1 are tried and lo ends at 2, the end of the third
        // character. An lo of ends.size() means that not even the last one fits, and the ellipsis
        // stands alone.
        std::size_t lo = 0, hi = ends.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (canvas.textWidth(FontRole::label, ellipsis + typed.substr(ends[mid])) <= kFieldRoom) hi = mid;
            else lo = mid + 1;
        }
        line = ellipsis + (lo < ends.size() ? typed.substr(ends[lo]) : std::string());
    }
    const double lh = canvas.lineHeight(FontRole::label);
    const double top = kFieldY - lh / 2;
    if (!line.empty()) canvas.textLine(FontRole::label, line, kFieldTextLeft, top, kInk, 1);
    const double lineWidth = canvas.textWidth(FontRole::label, line);
    if (!composition_.empty()) {
        // The composition is underlined, after the text.
        const double compWidth = canvas.textWidth(FontRole::label, composition_);
        // The composition closes the line, so it starts its own width before the line's end: a
        // line of 300 with a composition of 80 is underlined from 762.
        const double left = kFieldTextLeft + lineWidth - compWidth, under = top + lh - 4;
        canvas.thickPolyline({{{left, under}, {left + compWidth, under}}, 1.5}, kInk, 1);
    }
    const double caretX = kFieldTextLeft + lineWidth + 4;
    canvas.thickPolyline({{{caretX, kFieldY - 30}, {caretX, kFieldY + 30}}, 2.5}, kInk, 1);

    struct ButtonFace {
        double x;
        Part part;
        std::string_view caption;
    };
    // Needs a name that lives through the loop, since ButtonFace keeps a view of the caption and
    // not a copy.
    const std::string insertCaption = "+ " + insert_;
    for (const ButtonFace b : {ButtonFace{cancelX(), Part::cancel, words_->promptCancel},
                               ButtonFace{okX(), Part::ok, words_->promptOk}, ButtonFace{kInsertX, Part::insert, insertCaption}}) {
        if (b.part == Part::insert && insert_.empty()) continue;
        // The pressed look lasts until the release, also while the pointer is off the button; the
        // caption moves down 4 with it.
        const int frame = pressed_ == b.part ? 1 : 0;
        canvas.image("btn_small", frame, b.x, kButtonY, kButtonScale, kButtonScale, 0, colors::white, 1);
        drawText(canvas, FontRole::smallButton, b.caption, b.x, kButtonY + (frame ? 4 : 0), HAlign::centre,
                 VAlign::middle, colors::white);
    }
}

}  // namespace tk
