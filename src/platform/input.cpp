/*
 * Maps key names to Key values through a fixed table. Names must match exactly, in lower case; an
 * unknown name gives false and leaves out as it was.
 */
#include "platform/input.h"

namespace tk {

bool keyFromName(std::string_view name, Key& out) {
    static constexpr struct { std::string_view name; Key key; } kKeys[] = {
        {"back", Key::back}, {"kp1", Key::kp1}, {"kp5", Key::kp5}, {"shift", Key::shift}, {"space", Key::space},
        {"tab", Key::tab}, {"tabback", Key::tabBack}, {"enter", Key::enter}, {"left", Key::left},
        {"right", Key::right}, {"up", Key::up}, {"down", Key::down},
    };
    for (const auto& k : kKeys) {
        if (k.name == name) {
            out = k.key;
            return true;
        }
    }
    return false;
}

}  // namespace tk
