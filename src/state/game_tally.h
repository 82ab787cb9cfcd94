#pragma once
// What each seat did in the game running now: sips, coins, refills, cards, minigames,
// the best walk of the line and the beers found. The rules book it as it happens, it is
// saved with the game (the snapshot's "tallies"), and at the win it goes into the
// players' stats ("stats.json"). It is part of the shared state, so a test or the
// simulator sees all of it.
#include <array>
#include <string>
#include <string_view>

#include "engine/archive.h"
#include "state/card_kinds.h"

namespace tk {

// The card panels and the minigame screens a tally counts, by their kinds: every word
// card, in the order of the decks.
inline constexpr int kTalliedCardKinds = kDeckCount;
inline constexpr std::array<std::string_view, kTalliedCardKinds> kTalliedCards =
    wordKindNames([](const CardKind& k) { return k.kind; });
inline constexpr int kTalliedMinigames = 5;
inline constexpr std::array<std::string_view, kTalliedMinigames> kTalliedMinigameScreens = {
    "minigame1", "minigame2", "minigame3", "minigame4", "minigame5"};
// The first of them played by the whole table.
inline constexpr int kFirstTableMinigame = 2;
// The index of a tallied card kind or minigame screen, -1 for one not tallied.
int talliedCardIndex(std::string_view kind);
int talliedMinigameIndex(std::string_view screen);

struct SeatTally {
    int sips = 0;           // sips taken from the glass
    int coinsWon = 0;
    int coinsLost = 0;      // what was really taken: never more than the seat held
    int refills = 0;        // the glass filled again after the coins ran out
    int mostCoins = 0;      // the most coins held at once
    std::array<int, kTalliedCardKinds> cardsDone{}, cardsFailed{};
    std::array<int, kTalliedMinigames> played{}, won{};
    int bestWalk = 0;       // the best score of a walk of the line won, 0 for none
    int beers = 0;          // where is my beer: the full glass picked
    int beerRun = 0;        // visits to where is my beer won in a row, now
    int bestBeerRun = 0;    // and the longest such run of the game
    int perfectPours = 0;   // pour it: poured right on the line
    int bombsHeld = 0;      // beer bomb: holding it at the bang
    int bombsDodged = 0;    // beer bomb: visits played without holding it at the bang
    int bombRun = 0;        // of those, the ones since the last bang in hand, now

    int cardsDoneTotal() const;
    int cardsFailedTotal() const;
    int minigamesWonTotal() const;
};

struct GameTally {
    std::string game;  // this game's own mark, so that it is booked once however often it is continued
    std::array<SeatTally, 7> seats{};  // by seat 1..6; 0 unused

    // Every field under its seat's key ("sips3", "done_vragen_kaart3"), for the
    // snapshot and the dump.
    void fields(Archive& a);
    // Every count within 0 .. kMaxCount, as the rules book them: a hand-edited saved game
    // may hold anything.
    bool sound() const;
    static constexpr int kMaxCount = 1000000;
};

// The bookings of the rules, on a seat 1..6; a seat outside that range books nothing.
void tallySips(GameTally& t, int seat, int sips);
void tallyCoins(GameTally& t, int seat, double before, double change);
void tallyRefill(GameTally& t, int seat);
void tallyCard(GameTally& t, int seat, std::string_view kind, bool done);
void tallyMinigamePlayed(GameTally& t, int seat, std::string_view screen);
void tallyMinigameResult(GameTally& t, int seat, std::string_view screen, bool won, double score);
// A seat's part in a minigame for the whole table: won is a sip taken. A pour's score of
// 0 is a perfect one; held tells a beer bomb's bang in the seat's hands.
void tallyPour(GameTally& t, int seat, int score);
void tallyBomb(GameTally& t, int seat, bool held);

}  // namespace tk
