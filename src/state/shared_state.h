#pragma once
// The one record of shared fields that every element reads and writes. Seat families
// are arrays indexed by seat 1..6 (index 0 is unused); their file and dump keys are the
// family name with the seat number ("coins3").
#include <array>
#include <string>

#include "platform/archive.h"
#include "platform/color.h"
#include "state/text_keys.h"

namespace tk {

inline constexpr int kSeats = 6;

template <typename T>
using SeatArray = std::array<T, kSeats + 1>;

struct SharedState {
    // Players and set-up.
    double aantalspelers = 0;  // number of players minus one
    SeatArray<std::string> player;
    SeatArray<double> kleur{};
    SeatArray<Color> kl{};
    double aantalkleurmax = 8;
    double bordsp = 0;

    // Running game.
    double beurt = 1;
    double vraag = 0;
    SeatArray<double> coins{};
    SeatArray<double> glas{};
    std::string gewonnen;
    double minigame = 0;
    double minigamespeler = 0;
    double volmin = 0;
    double vermin = 0;
    double scr = 25;
    double lijn = 0;
    double bierglasminigame = 0;
    double winminigame2 = 0;

    // Settings and flags.
    double taal = 0;
    double geluid = 0;
    double vibr = 0;
    double pauze = 0;
    double debug = 0;

    // The captions of the language tables.
    std::array<std::string, kTextKeyCount> texts;
    std::string& text(TextKey k) { return texts[static_cast<std::size_t>(k)]; }
    const std::string& text(TextKey k) const { return texts[static_cast<std::size_t>(k)]; }

    // The seats in play by the player-count code: 2 to 6, or 0 for a code outside 1..5.
    int seatsInPlay() const;
    // The seat before `beurt` (the thrower once the turn has passed), 0 when `beurt`
    // is not a seat in play.
    int seatBefore() const;
    // `beurt` as a seat 1..6, or 0.
    int turnSeat() const;

    void fields(Archive& a);
};

// A stored number as a seat 1..6, or 0 when it is none.
int asSeat(double v);

}  // namespace tk
