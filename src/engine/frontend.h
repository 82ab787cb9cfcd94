#pragma once
// The contract between the core and a front end (the desktop, the browser, the script
// runner). A port implements what this header lists and nothing more; everything that
// must behave alike everywhere (the frame order, the 30 Hz step loop, the draw list and
// its unchanged-frame test, the font roles and text layout) is already in the core.
//
// 1. Services, handed to Game at construction (below): the data folder, the clock that
//    seeds the random source, how a written file is made durable, how to end.
//
// 2. The loop. Keep a StepLoop (engine/step_loop.h) on a steady clock in seconds and
//    call step(now, ...) from the display's loop; each logic frame gathers the input
//    that arrived since the last one into a FrameInput (engine/input.h) and calls
//    Game::frame, then carries out the frame's sound orders (game/cue_policy.h: which
//    cues start, when every sound stops, the volume, the vibration patterns). Then draw:
//    clear a DrawList, Game::draw into it, and ask PresentStep (draw/present_step.h)
//    what to put on screen: nothing, the whole picture, or only the areas that changed.
//
// 3. Canvas (draw/canvas.h). Text arrives in runs of one face and one direction
//    (runWidth, textRun with a TextStyle): draw a run with the font of its face for the
//    role (typeset/font_roles.h: fontFile, fontFamily), at the role's size times
//    TextStyle::size, right to left when it says so, on the baseline of the role's own
//    face. A window taller than wide shows the picture turned a quarter turn (the
//    desktop does; pointer positions are turned back before the Letterbox).
//    Measuring (runWidth, lineHeight) is asked for while
//    the core lays text out and must answer at once, in layout pixels, for the font
//    role's file and size from typeset/font_roles.h. Drawing may be done call by call
//    (DrawList::replay) or from the records in one go. Layout pixels are 1920 x 1080,
//    shown through a Letterbox (draw/letterbox.h); pointer positions go back
//    through the same Letterbox.
//
// 4. Input. One pointer (the mouse, or the first finger of a touch, or a pen) as press,
//    move and release in layout pixels; a second finger is ignored. Keys by name
//    (engine/input.h); the device's back key, Escape and Backspace are Key::back.
//
// 5. Storage after a successful write. The core writes "data.ini" and "pauze.dat" into
//    Services::dataDir itself, atomically (temporary file, flush, rename), and then
//    calls Services::persist with a ticket and the file's name. A front end whose folder
//    is durable storage leaves persist empty: every write is persisted at once. One
//    whose folder is not (a browser's memory file system) copies the file to durable
//    storage and later answers with World::storage().settle(ticket, ok), between
//    frames; the file's contents are those at the time of the call. Before the first
//    frame (World::start) the folder must hold what was stored, or the start-up routine
//    writes its defaults over the player's settings.
//
// 6. A prompt opened or closed. World::prompts().openPrompts() lists the open text
//    prompts; after every logic frame the front end shows the one PromptOnScreen
//    (engine/prompt.h) picks (its caption, an editable default text, OK and Cancel)
//    and hides one no longer open or answered. An open prompt
//    takes every key and touch: nothing reaches the game under it. Its answer goes into
//    the next FrameInput::answers (id, accepted, the text as typed, UTF-8). Where a
//    prompt must open within the input handler that caused it (a phone shows its
//    keyboard only for a focus inside the tap's handler), run the release's frame at
//    once with StepLoop::stepNow and look at the open prompts right after.
//
// 7. Ending. Services::quit is called when the game asks to end; a front end that
//    cannot close itself (a web page) stops its loop and says so.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "storage/storage.h"

namespace tk {

// What the system says of the person at the device, read as the program starts: the
// languages it prefers, first the most preferred (tags such as "de-DE", as the desktop's
// locale list and the browser's navigator.languages give them), and whether it asks for
// less motion. They stand in for settings that "data.ini" does not hold yet.
struct SystemPrefs {
    std::vector<std::string> languages;
    bool reducedMotion = false;
};

// What became of the picture of the night: kept as a file (name: its whole path), handed
// to the system's share sheet, downloaded (name: the file's name), not shared because
// the player closed the share sheet, or failed (said; nothing was made or handed on).
enum class PictureOutcome { kept, shared, downloaded, notShared, failed };
using PictureDone = std::function<void(PictureOutcome outcome, const std::string& name)>;

// What a front end supplies.
struct Services {
    SystemPrefs system;
    std::string dataDir = ".";
    std::function<std::uint64_t()> clockSeed = [] { return 1; };
    std::function<void()> quit = [] {};
    // Told of each file the core replaced in dataDir; empty when writes are durable as
    // they return (see 5. above).
    Storage::Persist persist;
    // Puts a text on the system's clipboard; false when that failed. Empty: no clipboard.
    std::function<bool(const std::string& text)> copyText;
    // Sharing house cards where the page squeezes links itself (a browser; the core
    // squeezes them elsewhere, state/house_link.h): make and show the link of a pack's
    // text, save the pack's file text as a download, and unsqueeze a pasted link, whose
    // pack comes back through Game::offerHouseCards. Empty where the core does it all.
    std::function<void(const std::string& packJson)> shareHouseCards;
    std::function<void(const std::string& fileText)> saveHouseCards;
    std::function<void(const std::string& link)> openHouseLink;
    // The QR code of a text (a shared link) as rows of '#' (dark) and '.' (light)
    // modules, without the quiet zone; empty when it cannot be made. Empty: no QR codes.
    std::function<std::vector<std::string>(const std::string& text)> qrRows;
    // The picture of the night (the win panel's deel_avond): draw is called at once with
    // a canvas of the picture's 1920 x 1080 layout; the front end makes a PNG of it, keeps
    // or shares it, and tells done what became of it with the file's name (PictureDone
    // above): the desktop at once, a browser once its share sheet or download is through,
    // frames later. Empty: the win panel offers no picture.
    std::function<void(const std::function<void(Canvas&)>& draw, const PictureDone& done)> savePicture;
    // Today's date in the player's own calendar ("2027-01-04"), for the picture; empty
    // where there is none.
    std::function<std::string()> today;
    // How many fingers the device follows at once: 1 for a mouse alone, more on a touch
    // screen. A minigame for several fingers at once falls back to one after another on 1.
    std::function<int()> touchPoints = [] { return 1; };
};

}  // namespace tk
