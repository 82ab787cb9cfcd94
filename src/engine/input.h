#pragma once
// What one frame receives from the outside: pointer events in layout pixels, each with
// its finger number, keys by name, and answers to text prompts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// tab moves the focus on, tabBack (Shift+Tab) back; enter presses the focused control;
// the arrows move walk the line's finger and step the volume.
enum class Key { back, kp1, kp5, shift, space, tab, tabBack, enter, left, right, up, down };

bool keyFromName(std::string_view name, Key& out);

// Fingers are numbered 1 to kFingers. The mouse is finger 1, and so is the first finger
// down on a touch screen; the game's buttons and the one-finger minigames follow finger 1
// only, a minigame for the whole table reads them all.
inline constexpr int kFingers = 10;

struct PointerEvent {
    enum class Type { press, move, release } type = Type::move;
    double x = 0, y = 0;
    int finger = 1;  // 1..kFingers
};

// Gives a front end's own touch identifiers (SDL's finger ids, the browser's pointer
// ids) finger numbers: a new touch takes the lowest number free, and keeps it until it
// lifts, leaves the screen or is cancelled. Ten at most; an eleventh is not followed.
class FingerNumbers {
public:
    // The number for a touch going down, 0 when all ten are taken (or it is down already:
    // then its own number).
    int press(std::int64_t id);
    // The number of a touch that is down, 0 for one that is not followed.
    int find(std::int64_t id) const;
    // The touch is up; its number comes free. Gives the number it had, 0 for none.
    int lift(std::int64_t id);
    // Takes finger 1 for the mouse when no touch holds it; false when one does.
    bool takeMouse();
    static constexpr std::int64_t kMouseId = INT64_MIN;
    bool anyDown() const;
    // Frees finger n whatever holds it; false when it was free.
    bool liftNumber(int n);

private:
    std::array<std::int64_t, kFingers> ids_{};
    std::array<bool, kFingers> down_{};
};

struct KeyEvent {
    Key key = Key::back;
    bool down = false;
};

struct PromptAnswer {
    int id = 0;
    bool accepted = false;
    std::string text;
};

struct FrameInput {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    std::vector<PromptAnswer> answers;
};

}  // namespace tk
