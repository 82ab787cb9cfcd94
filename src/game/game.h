#pragma once
// The whole game: the shared state and the world with every screen and kind defined.
#include <string>

#include "board/board_look.h"
#include "board/board_sounds.h"
#include "game/keyboard_focus.h"
#include "game/narrator.h"
#include "minigames/walk_sounds.h"
#include "engine/world.h"
#include "draw/draw_list.h"
#include "state/house_link.h"
#include "state/shared_state.h"
#include "state/snapshot.h"

namespace tk {

class Game {
public:
    explicit Game(Services services);
    // A program that ends in order lets go of the saved game's lease (saved_game_lease.h).
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // The image that dims the backdrop where it goes on beyond the 16:9 frame: a flat
    // colour at 16 x 9, stretched over the frame's size, so that a front end's bitmap of
    // it stays small (at the frame's size it was 4.6 MB on a phone).
    static constexpr const char* kBeyondShadeImage = "beyond_shade";
    static constexpr double kBeyondShadeWidth = 16, kBeyondShadeHeight = 9;
    SharedState state;
    World world;
    // The drawing step's own state (board_look.h); never part of the game's.
    BoardLook look;
    // The keys' focus ring (keyboard_focus.h) and the words for a screen reader
    // (narrator.h): presentation too.
    KeyboardFocus keys;
    Narrator narrator;

    // One logic frame; its sound cues are in cues() until the next.
    void frame(const FrameInput& input) {
        if (input.keys.empty() && !keys.busy()) {
            keys.notePointer(input);
            world.frame(input);
        } else {
            FrameInput withKeys = input;
            keys.prepare(world, withKeys);
            world.frame(withKeys);
        }
        keys.afterFrame(world);
        keepGameAtFrameEnd(world);
        for (const auto& ev : input.pointer)
            if (ev.type == PointerEvent::Type::press) look.notePress(world.frameCount());
        narrator.observe(world);
        if (!world.cuesOn()) return;
        boardSounds_.observe(world);
        walkSounds_.observe(world);
    }
    const CueList& cues() { return world.cues(); }
    // The stored toggles: 1 plays (or vibrates), any other value is silent.
    bool soundOn() const;
    bool vibrationOn() const;
    void draw(Canvas& canvas) {
        look.observe(world);
        world.draw(canvas);
        look.drawNotes(world, canvas);
        keys.draw(world, canvas);
    }
    // The same into a frame of records; while the world's idle layers are on, what idles
    // goes to them, and a frame in which one turned out covered is drawn again.
    void draw(DrawList& frame);

    // The screen that the program and a full restart open on: the main menu, unless a
    // tool picks another.
    void setFirstScreen(std::string name) { firstScreen_ = std::move(name); }
    const std::string& firstScreen() const { return firstScreen_; }
    bool hasScreen(const std::string& name) const { return world.hasScreen(name); }
    // Plays in a language chosen before the start (1 Dutch, 2 English, 3 German), kept
    // in "data.ini" as the options screen keeps it, so the start-up reads it there.
    void chooseLanguage(int taal);

    // The pack of house cards a link carried, as text (a page unsqueezes its links
    // itself): checked whole, then the house-cards screen asks whether to add its new
    // cards (at once from a menu screen, at its next visit during a game). Anything but a
    // whole pack is refused and changes nothing.
    LinkProblem offerHouseCards(const std::string& packJson);

private:
    std::string firstScreen_;
    // What the board and walk the line sound like, watched from frame to frame.
    BoardSounds boardSounds_;
    WalkSounds walkSounds_;
};

}  // namespace tk
