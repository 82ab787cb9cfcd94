#pragma once
// What one frame receives from the outside: pointer events in layout pixels (the mouse
// or the first finger), keys by name, and answers to text prompts.
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// tab moves the focus on, tabBack (Shift+Tab) back; enter presses the focused control;
// the arrows move walk the line's finger and step the volume.
enum class Key { back, kp1, kp5, shift, space, tab, tabBack, enter, left, right, up, down };

bool keyFromName(std::string_view name, Key& out);

struct PointerEvent {
    enum class Type { press, move, release } type = Type::move;
    double x = 0, y = 0;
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
