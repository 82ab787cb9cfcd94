/*
 * Answers three lookups about a cue, its printed name, whether it has an effect to hear and how it
 * buzzes, from constant tables and a switch, with no state kept.
 */
#include "sound/sound_cues.h"

namespace tk {

namespace {

// Indexed by the cue's value, so the names must keep the enum's order; a name left out would shift
// those after it.
constexpr std::array<std::string_view, kCueCount> kNames = {
    "press",     "rattle",     "land",      "hop",       "coin",        "coins_lost", "sip",
    "refill",    "card_doit",  "card_question", "card_drink", "card_minigame", "completed", "failed",
    "go",        "line_start", "line_red",  "line_blue", "line_slip",   "line_finish", "beer_found",
    "beer_empty", "fanfare",   "prompt_ok", "sound_on",  "vibration_on", "pour",      "fizz",
    "fuse",      "bang",       "green",
};

// Short patterns: a phone's motor needs some 30 ms to be felt at all.
constexpr int kThrowBuzz[] = {40};
constexpr int kSipBuzz[] = {70};
constexpr int kLostBuzz[] = {90, 60, 90};
constexpr int kWinBuzz[] = {120, 80, 120, 80, 300};
constexpr int kToggleBuzz[] = {60};
constexpr int kBangBuzz[] = {300};

}  // namespace

std::string_view cueName(Cue cue) {
    const auto i = static_cast<std::size_t>(cue);
    return i < kNames.size() ? kNames[i] : std::string_view{"?"};
}

bool cueSounds(Cue cue) { return cue != Cue::vibrationOn; }

// The spans view arrays that live as long as the program, so a caller may keep one.
std::span<const int> vibrationPattern(Cue cue) {
    switch (cue) {
        case Cue::rattle: return kThrowBuzz;
        case Cue::sip: return kSipBuzz;
        case Cue::failed: return kLostBuzz;
        case Cue::fanfare: return kWinBuzz;
        case Cue::vibrationOn: return kToggleBuzz;
        case Cue::bang: return kBangBuzz;
        default: return {};
    }
}

}  // namespace tk
