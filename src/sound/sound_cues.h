#pragma once
// What sounds when: each frame the game yields a short list of cues (a die thrown, a
// coin won, a card opened ...). Like the draw list it is presentation: it never enters
// the game's state, the saved game or a dump. A front end plays each cue's effect
// (sound/sound_effects.h) and, on a phone, its vibration pattern.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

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

// One frame's cues in the order they came, each at most once: two buttons under one
// finger give one click. Fixed size, so a frame allocates nothing.
class CueList {
public:
    void add(Cue cue) {
        const auto bit = std::uint32_t{1} << static_cast<int>(cue);
        if (seen_ & bit) return;
        seen_ |= bit;
        cues_[static_cast<std::size_t>(count_++)] = cue;
    }
    void clear() { seen_ = 0; count_ = 0; }
    bool has(Cue cue) const { return (seen_ >> static_cast<int>(cue)) & 1; }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const Cue* begin() const { return cues_.data(); }
    const Cue* end() const { return cues_.data() + count_; }

private:
    std::array<Cue, kCueCount> cues_{};
    std::uint32_t seen_ = 0;
    int count_ = 0;
};
static_assert(kCueCount <= 32, "a CueList keeps one bit a cue");

}  // namespace tk
