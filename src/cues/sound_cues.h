#pragma once
// What sounds when: each frame the game yields a short list of cues (a die thrown, a
// coin won, a card opened ...), carried by the world as a CueList (sound/cue_list.h).
// Like the draw list it is presentation: it never enters the game's state, the saved
// game or a dump. A front end plays each cue's effect (cues/sound_effects.h) and, on a
// phone, its vibration pattern.
#include <cstdint>
#include <span>
#include <string_view>

#include "sound/cue_list.h"

namespace tk {

enum class Cue : std::uint8_t {
    press,         // a button goes down
    rattle,        // the die is thrown
    land,          // the die's face lands
    hop,           // a pawn reaches the next cell
    coin,          // a seat wins coins
    coinsLost,     // a seat loses coins
    sip,           // a glass loses a sip
    refill,        // a glass is filled again
    cardDoIt,      // a card opens, one cue for each kind
    cardQuestion,
    cardDrink,
    cardMinigame,
    completed,     // a card's outcome
    failed,
    go,            // the minigame card's button
    lineStart,     // walk the line
    lineRed,
    lineBlue,
    lineSlip,
    lineFinish,
    beerFound,     // where is my beer: the first pick
    beerEmpty,
    fanfare,       // the win
    promptOk,      // a text prompt answered with OK
    soundOn,       // the sound toggle switched on
    vibrationOn,   // the vibration toggle switched on: felt, not heard
    pour,          // the minigames for the whole table: the tap runs
    fizz,          // the foam settles
    fuse,          // the beer bomb's fuse is lit, and hisses on in each new hand
    bang,          // the beer bomb goes off
    green,         // cheers: the glass turns green, lift now
    count          // no cue: how many there are. A new cue goes above, with its row in kCueRows.
};
inline constexpr int kCueCount = static_cast<int>(Cue::count);

// Every cue's row (sound_cues.cpp holds them, one for each cue in the order above, and
// the compiler holds them to that): its name as the script runner prints it, whether it
// has an effect to hear, and its buzz on a phone.
struct CueRow {
    Cue cue;
    std::string_view name;
    bool sounds = true;           // every cue but the vibration toggle's is heard
    std::span<const int> buzz{};  // milliseconds on, off, on ...; empty for none
};

// The cue's name as the script runner prints it.
std::string_view cueName(Cue cue);
// Whether the cue has an effect to hear (every cue but the vibration toggle's).
bool cueSounds(Cue cue);
// Milliseconds on, off, on ... for a phone's vibration; empty for none.
std::span<const int> vibrationPattern(Cue cue);

static_assert(kCueCount <= kMaxCues, "a CueList keeps one bit a cue");

}  // namespace tk
