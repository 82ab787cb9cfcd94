#pragma once
// What sounds in one frame, as the engine carries it: a short list of cues, each a small
// number whose meaning is the game's (cues/sound_cues.h names them). Like the draw list
// it is presentation: it never enters the game's state, the saved game or a dump.
#include <array>
#include <cstdint>
#include <type_traits>

namespace tk {

// A cue as a number. It is made from the game's own enum of cues and turns back into it,
// so the engine and the mixer carry cues without knowing their names.
struct CueId {
    std::uint8_t value = 0;

    constexpr CueId() = default;
    template <typename E>
        requires std::is_enum_v<E>
    constexpr CueId(E cue) : value(static_cast<std::uint8_t>(cue)) {}
    template <typename E>
        requires std::is_enum_v<E>
    constexpr operator E() const { return static_cast<E>(value); }
    friend constexpr bool operator==(CueId a, CueId b) { return a.value == b.value; }
};

// The most cues a game may have: a CueList keeps one bit a cue.
inline constexpr int kMaxCues = 32;

// One frame's cues in the order they came, each at most once: two buttons under one
// finger give one click. Fixed size, so a frame allocates nothing; a number beyond
// kMaxCues is no cue and is dropped.
class CueList {
public:
    void add(CueId cue) {
        if (cue.value >= kMaxCues) return;
        const auto bit = std::uint32_t{1} << cue.value;
        if (seen_ & bit) return;
        seen_ |= bit;
        cues_[static_cast<std::size_t>(count_++)] = cue;
    }
    void clear() { seen_ = 0; count_ = 0; }
    bool has(CueId cue) const { return cue.value < kMaxCues && ((seen_ >> cue.value) & 1); }
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const CueId* begin() const { return cues_.data(); }
    const CueId* end() const { return cues_.data() + count_; }

private:
    std::array<CueId, kMaxCues> cues_{};
    std::uint32_t seen_ = 0;
    int count_ = 0;
};

}  // namespace tk
