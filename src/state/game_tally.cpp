/*
 * Books what happens to each seat as running counts, and passes those counts through an archive
 * and a range check. The bookings look up their seat with seatOf() and book nothing when it gives
 * null; a card or screen name outside the tables is dropped in the same way. Beer and bomb runs
 * depend on what came before, so bookings have to arrive in the order of play. After fields() has
 * read a saved game, sound() tells whether its counts may be used.
 */
#include "state/game_tally.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tk {

namespace {

// Seats count from 1 and index the array directly, so slot 0 stays unused; the result is null for
// a seat outside 1 to 6 and callers have to test it.
SeatTally* seatOf(GameTally& t, int seat) {
    return seat >= 1 && seat <= 6 ? &t.seats[static_cast<std::size_t>(seat)] : nullptr;
}

// A whole number of coins for a count that may hold anything a cheat typed.
int wholeCoins(double v) {
    if (!std::isfinite(v)) return 0;
    // The clamp comes before the cast because converting a double that does not fit in an int is
    // undefined.
    return static_cast<int>(std::clamp(std::round(v), -1e6, 1e6));
}

template <std::size_t N>
int sum(const std::array<int, N>& a) {
    int s = 0;
    for (int v : a) s += v;
    return s;
}

}  // namespace

int talliedCardIndex(std::string_view kind) {
    for (int i = 0; i < kTalliedCardKinds; ++i)
        if (kTalliedCards[static_cast<std::size_t>(i)] == kind) return i;
    return -1;
}

int talliedMinigameIndex(std::string_view screen) {
    for (int i = 0; i < kTalliedMinigames; ++i)
        if (kTalliedMinigameScreens[static_cast<std::size_t>(i)] == screen) return i;
    return -1;
}

int SeatTally::cardsDoneTotal() const { return sum(cardsDone); }
int SeatTally::cardsFailedTotal() const { return sum(cardsFailed); }
int SeatTally::minigamesWonTotal() const { return sum(won); }

void GameTally::fields(Archive& a) {
    a("game", game);
    for (int seat = 1; seat <= 6; ++seat) {
        SeatTally& s = seats[static_cast<std::size_t>(seat)];
        a(seatKey("sips", seat), s.sips);
        a(seatKey("coinswon", seat), s.coinsWon);
        a(seatKey("coinslost", seat), s.coinsLost);
        a(seatKey("refills", seat), s.refills);
        a(seatKey("mostcoins", seat), s.mostCoins);
        for (int k = 0; k < kTalliedCardKinds; ++k) {
            const std::string kind(kTalliedCards[static_cast<std::size_t>(k)]);
            a(seatKey("done_" + kind, seat), s.cardsDone[static_cast<std::size_t>(k)]);
            a(seatKey("failed_" + kind, seat), s.cardsFailed[static_cast<std::size_t>(k)]);
        }
        for (int m = 0; m < kTalliedMinigames; ++m) {
            const std::string screen(kTalliedMinigameScreens[static_cast<std::size_t>(m)]);
            // The underscore after the screen keeps its digit apart from the seat's:
            // "played_minigame1_" for seat 3, not "minigame13".
            a(seatKey("played_" + screen + "_", seat), s.played[static_cast<std::size_t>(m)]);
            a(seatKey("won_" + screen + "_", seat), s.won[static_cast<std::size_t>(m)]);
        }
        a(seatKey("bestwalk", seat), s.bestWalk);
        a(seatKey("beers", seat), s.beers);
        a(seatKey("beerrun", seat), s.beerRun);
        a(seatKey("bestbeerrun", seat), s.bestBeerRun);
        a(seatKey("perfectpours", seat), s.perfectPours);
        a(seatKey("bombsheld", seat), s.bombsHeld);
        a(seatKey("bombsdodged", seat), s.bombsDodged);
        a(seatKey("bombrun", seat), s.bombRun);
    }
}

bool GameTally::sound() const {
    for (const SeatTally& s : seats) {
        // A new count in SeatTally has to be added here as well as in fields(), or a value from a
        // saved game goes unchecked.
        std::vector<int> all = {s.sips,      s.coinsWon,     s.coinsLost, s.refills,   s.mostCoins,
                                s.bestWalk,  s.beers,        s.beerRun,   s.bestBeerRun, s.perfectPours,
                                s.bombsHeld, s.bombsDodged,  s.bombRun};
        all.insert(all.end(), s.cardsDone.begin(), s.cardsDone.end());
        all.insert(all.end(), s.cardsFailed.begin(), s.cardsFailed.end());
        all.insert(all.end(), s.played.begin(), s.played.end());
        all.insert(all.end(), s.won.begin(), s.won.end());
        for (int v : all)
            if (v < 0 || v > kMaxCount) return false;
    }
    return game.size() <= 64;
}

void tallySips(GameTally& t, int seat, int sips) {
    if (auto* s = seatOf(t, seat)) s->sips += sips;
}

void tallyCoins(GameTally& t, int seat, double before, double change) {
    SeatTally* s = seatOf(t, seat);
    // An infinite or NaN change books nothing, while such a value in before merely counts as 0
    // coins held.
    if (!s || !std::isfinite(change)) return;
    // A negative balance counts as nothing held, so the loss below cannot become negative.
    const int held = std::max(0, wholeCoins(before));
    const int delta = wholeCoins(change);
    // Holding 5 and gaining 3 books 3 won and a peak of at least 8.
    if (delta > 0) {
        s->coinsWon += delta;
        s->mostCoins = std::max(s->mostCoins, held + delta);
    } else {
        // Holding 5 and losing 8 books 5, since no more could be taken. A change that rounds to 0
        // also lands here and adds nothing.
        s->coinsLost += std::min(-delta, held);
    }
}

void tallyRefill(GameTally& t, int seat) {
    if (auto* s = seatOf(t, seat)) ++s->refills;
}

void tallyCard(GameTally& t, int seat, std::string_view kind, bool done) {
    SeatTally* s = seatOf(t, seat);
    const int k = talliedCardIndex(kind);
    if (!s || k < 0) return;
    // The conditional picks one of the two arrays, and the increment applies to the chosen array's
    // element k.
    ++(done ? s->cardsDone : s->cardsFailed)[static_cast<std::size_t>(k)];
}

void tallyMinigamePlayed(GameTally& t, int seat, std::string_view screen) {
    SeatTally* s = seatOf(t, seat);
    const int m = talliedMinigameIndex(screen);
    if (!s || m < 0) return;
    ++s->played[static_cast<std::size_t>(m)];
}

void tallyMinigameResult(GameTally& t, int seat, std::string_view screen, bool won, double score) {
    SeatTally* s = seatOf(t, seat);
    const int m = talliedMinigameIndex(screen);
    if (!s || m < 0) return;
    if (won) ++s->won[static_cast<std::size_t>(m)];
    // Index 0 is "minigame1". Only a won walk with a finite score counts; the score is rounded and
    // held within 0 to 1000, so 12.6 is kept as 13.
    if (m == 0 && won && std::isfinite(score))
        s->bestWalk = std::max(s->bestWalk, static_cast<int>(std::clamp(std::round(score), 0.0, 1000.0)));
    // Index 1 is "minigame2", so reordering kTalliedMinigameScreens would move these special
    // bookings to another game.
    if (m == 1) {
        if (won) {
            ++s->beers;
            // The run grows before it is compared: with a run and a best of 2, this win makes both
            // 3.
            s->bestBeerRun = std::max(s->bestBeerRun, ++s->beerRun);
        } else {
            s->beerRun = 0;
        }
    }
}

void tallyPour(GameTally& t, int seat, int score) {
    // Only a score of exactly 0 is booked; other pours leave no trace in the tally.
    if (auto* s = seatOf(t, seat); s && score == 0) ++s->perfectPours;
}

void tallyBomb(GameTally& t, int seat, bool held) {
    SeatTally* s = seatOf(t, seat);
    if (!s) return;
    if (held) {
        ++s->bombsHeld;
        // A bang in hand ends the run but leaves bombsDodged alone, which counts over the whole
        // game.
        s->bombRun = 0;
    } else {
        ++s->bombsDodged;
        ++s->bombRun;
    }
}

}  // namespace tk
