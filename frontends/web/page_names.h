#pragma once
// The numbers the page and the game trade through tk_pointer, tk_key, tk_house_offer,
// tk_outcome, tk_effect_step, tk_picture_done and the full-screen button's corner, each
// with its name: the page is handed pageNamesJson() at boot and reads every one of them
// by name, never writing one by hand.

#include <string>

#include "engine/input.h"

namespace tk {

// What tk_pointer is told of a pointer.
enum class PointerPhase { press, move, release };

// What tk_effect_step says of a cue's effect: more to compute, whole, or no such cue.
enum class EffectStep { noSuchCue = -1, more = 0, whole = 1 };

// tk_key's keys: a key's number is its place here.
struct PageKey {
    const char* name;
    Key key;
};
inline constexpr PageKey kPageKeys[] = {
    {"back", Key::back}, {"kp1", Key::kp1},     {"kp5", Key::kp5},         {"shift", Key::shift},
    {"space", Key::space}, {"tab", Key::tab},   {"tabBack", Key::tabBack}, {"enter", Key::enter},
    {"left", Key::left}, {"right", Key::right}, {"up", Key::up},           {"down", Key::down},
};

// {"pointer": {"press": 0, ...}, "keys": {...}, "linkProblem": {...}, "persistence": {...},
// "effectStep": {...}, "pictureOutcome": {...}, "corner": {...}}: each name with its
// number; beside them what the core hands every front end written in another language
// (game/front_end_seam.h): "storedFiles" and "link".
std::string pageNamesJson();

}  // namespace tk
