#pragma once
// The one record of shared fields that every element reads and writes. Seat families
// are arrays indexed by seat 1..6 (index 0 is unused); their file and dump keys are the
// family name with the seat number ("coins3").
#include <array>
#include <cstddef>
#include <string>

#include "engine/archive.h"
#include "draw/color.h"
#include "state/card_packs.h"
#include "state/game_tally.h"
#include "state/house_pack.h"
#include "state/text_keys.h"

namespace tk {

inline constexpr int kSeats = 6;
// The longest name a seat takes from the set-up, in bytes: far beyond any real name, and
// small enough that six of them keep "data.ini" and "pauze.dat" within their caps.
inline constexpr std::size_t kMaxNameBytes = 4096;

template <typename T>
using SeatArray = std::array<T, kSeats + 1>;

struct SharedState {
    // Players and set-up.
    double aantalspelers = 0;      // player-count code: the number of players minus one (1..5)
    SeatArray<std::string> player; // each seat's name
    SeatArray<double> kleur{};     // each seat's pawn colour index, 0..aantalkleurmax
    SeatArray<Color> kl{};         // each seat's resolved pawn colour, the pawns' tint
    double aantalkleurmax = 8;     // the highest pawn colour index
    double bordsp = 0;             // board design 1..4

    // Running game.
    double beurt = 1;              // the seat whose turn it is
    double vraag = 0;              // the seat the card on screen is meant for, 0 for none
    SeatArray<double> coins{};     // each seat's coins; below 0 only until the next update
    SeatArray<double> glas{};      // sips left in each seat's glass: 5 full, 0 wins
    std::string gewonnen;          // the winner's name
    double minigame = 0;           // 1 while a minigame square stands on the board
    double minigamespeler = 0;     // the seat that plays the minigame, 0 for none
    double volmin = 0;             // 1: a minigame was won and is not booked yet
    double vermin = 0;             // 1: a minigame was lost and is not booked yet
    double scr = 25;               // walk the line: the score, counting down from 25
    double lijn = 0;               // walk the line: the line shape in play
    double bierglasminigame = 0;   // where is my beer: the glass that holds the beer, 1..3
    double winminigame2 = 0;       // where is my beer: 0 no pick yet, 1 won, 2 lost
    // A minigame for the whole table leaves each seat's result here until the board
    // books it: 0 none, 1 a sip, 2 three coins lost, 3 both (the coins first).
    SeatArray<double> uitslag{};
    // What each seat did in this game, for the players' stats; listed by its own
    // fields(), apart from the fields below (the snapshot keeps it as a section).
    GameTally tally;
    double beurten = 0;            // turns passed in this game: every twelfth opens a water round
    double waterrondes = 0;        // the water rounds shown in this game
    // The order in which the cards in play come up (card_packs.h); listed by its own
    // fields(), kept by the snapshot as a section like the tallies.
    DrawOrder draws;

    // Settings and flags.
    double taal = 0;               // language: 1 Dutch, 2 English, 3 German (no texts)
    double geluid = 0;             // sound toggle: 1 on, 2 off (drives nothing)
    double vibr = 0;               // vibration toggle: 1 on, 2 off (drives nothing)
    double pauze = 0;              // 1: a saved game waits to be continued
    double rustig = 0;             // 1: reduced motion, nothing moves without a reason
    double volume = 100;           // the loudness of every sound, 0 (silent) to 100
    double debug = 0;              // 1: the developer overlay is on

    // The options in force that are read from "data.ini" when the main menu starts and
    // are no field of a game: the card packs in play ([pakket]), water rounds
    // ([settings] water, 1 on) and whether the first start's notice was seen
    // ([settings] welkom, 1 seen).
    PackChoice packs;
    double water = 0;
    double welkom = 0;

    // The group's own cards from "kaarten.json", read when the program starts. Not a
    // field of a game: never saved with one, never dumped.
    HouseCards house;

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
    // Whether reduced motion is on: the one flag every animation of every front end
    // reads (no pulse, bob, blink, fly-in or moving banner).
    bool reducedMotion() const { return rustig > 0.5; }
    // The volume as a factor on every sound's amplitude, 0 to 1; a value that is no
    // number plays at full volume.
    float volumeGain() const;

    void fields(Archive& a);
};

// A stored number as a seat 1..6, or 0 when it is none.
int asSeat(double v);

}  // namespace tk
