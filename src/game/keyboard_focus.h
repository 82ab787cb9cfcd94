#pragma once
// The game by keyboard, for players without a touch screen or with a screen reader: Tab
// and Shift+Tab move a focus ring over the controls of the screen in reading order,
// Enter (and Space, but on the main menu, where Space is the developers') presses the
// focused control as a finger would, and the arrows move walk the line's finger or
// step the volume. On the board the die is focused first; on a card, its first button.
// It turns keys into the same presses a finger gives, before the world's frame, so
// every control answers a key exactly as it answers a touch. Presentation only: nothing
// of it is saved or dumped.
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "engine/input.h"
#include "draw/shape.h"

namespace tk {

class Element;
class World;

class KeyboardFocus {
public:
    static constexpr double kFingerStep = 12;  // layout pixels a frame while an arrow is held

    // Takes the frame's focus keys out of input and puts in the presses they make.
    void prepare(World& world, FrameInput& input);
    // Whether a key holds something down (a press, walk the line's finger): then every
    // frame goes through prepare, keys or none.
    bool busy() const { return pressing_ || fingerDown_; }
    // A frame without keys: a finger's press only hides the ring.
    void notePointer(const FrameInput& input) {
        for (const auto& p : input.pointer)
            if (p.type == PointerEvent::Type::press) shown_ = false;
    }
    // After the world's frame, while the ring shows: a new screen or panel, or a focused
    // control gone, puts the focus where it starts. It is settled here, in the frame, so
    // where the focus is never hangs on how often a front end draws.
    void afterFrame(World& world) {
        if (shown_) settle(world, controls(world));
    }
    // The focus ring around the focused control, once the keyboard is in use.
    void draw(World& world, Canvas& canvas);

    // The controls of the screen shown, in reading order (only those of a panel that
    // covers the screen, while one does).
    std::vector<Element*> controls(World& world) const;
    // The id of the focused control, 0 for none; whether its ring shows.
    int focused() const { return focusId_; }
    bool ringShown() const { return shown_; }

private:
    Element* focusedIn(const std::vector<Element*>& list) const;
    void settle(World& world, const std::vector<Element*>& list);
    void moveFocus(const std::vector<Element*>& list, int step);
    void fingerKeys(World& world, FrameInput& input);
    // The keys the ring takes: a Shift that belongs to Shift+Tab (true: swallowed), Enter
    // or Space pressing the control in the ring, and an arrow moving the ring, the volume
    // or walk the line's finger.
    bool shiftKey(const KeyEvent& k);
    void pressKey(const std::vector<Element*>& list, const KeyEvent& k, FrameInput& input);
    void arrowKey(World& world, const std::vector<Element*>& list, const KeyEvent& k, bool walking);

    int focusId_ = 0;
    std::string screen_;
    int panelId_ = -1;
    bool shown_ = false;
    bool shiftDown_ = false, swallowShift_ = false;
    bool pressing_ = false;  // Enter or Space holds a press down
    Point pressAt_{};
    bool left_ = false, right_ = false, up_ = false, down_ = false;  // arrows held on walk the line
    bool fingerDown_ = false;
};

}  // namespace tk
