/*
 * Looks up keys by name and hands out finger numbers from a fixed table of slots. Slot i stands
 * for finger i + 1, which leaves 0 free to mean none. A touch enters through press, is looked up
 * by find and leaves through lift or liftNumber; takeMouse sends the mouse the same way under its
 * reserved id.
 */
#include "engine/input.h"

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

int FingerNumbers::press(std::int64_t id) {
    if (const int n = find(id)) return n;
    for (int i = 0; i < kFingers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (down_[k]) continue;
        down_[k] = true;
        ids_[k] = id;
        return i + 1;
    }
    return 0;
}

int FingerNumbers::find(std::int64_t id) const {
    for (int i = 0; i < kFingers; ++i)
        if (down_[static_cast<std::size_t>(i)] && ids_[static_cast<std::size_t>(i)] == id) return i + 1;
    return 0;
}

int FingerNumbers::lift(std::int64_t id) {
    const int n = find(id);
    // Only the flag is cleared. The old id stays in ids_, but find checks down_ first, so it no
    // longer matches.
    if (n) down_[static_cast<std::size_t>(n - 1)] = false;
    return n;
}

bool FingerNumbers::takeMouse() {
    // With finger 1 held by a touch, press may give the mouse number 2; that slot must be given
    // back or it would stay taken.
    if (press(kMouseId) == 1) return true;
    lift(kMouseId);
    return false;
}

bool FingerNumbers::liftNumber(int n) {
    if (n < 1 || n > kFingers || !down_[static_cast<std::size_t>(n - 1)]) return false;
    down_[static_cast<std::size_t>(n - 1)] = false;
    return true;
}

bool FingerNumbers::anyDown() const {
    for (bool d : down_)
        if (d) return true;
    return false;
}

}  // namespace tk
