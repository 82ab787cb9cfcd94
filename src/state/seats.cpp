#include "state/seats.h"

#include <utility>

#include "engine/numbers.h"
#include "state/pawn_colours.h"

namespace tk {

namespace {

// Every per-seat field, moved from seat `from` to seat `to`.
void moveSeat(SharedState& s, int from, int to) {
    s.player[to] = std::move(s.player[from]);
    s.kleur[to] = s.kleur[from];
    s.kl[to] = s.kl[from];
    s.coins[to] = s.coins[from];
    s.glas[to] = s.glas[from];
    s.uitslag[to] = s.uitslag[from];
    s.tally.seats[static_cast<std::size_t>(to)] = s.tally.seats[static_cast<std::size_t>(from)];
}

// A seat as a newcomer (or nobody) starts it.
void freshSeat(SharedState& s, int seat, std::string name, int colour) {
    s.player[seat] = std::move(name);
    s.kleur[seat] = colour;
    Color c;
    s.kl[seat] = pawnColour(colour, c) ? c : kPawnColours[0];
    s.coins[seat] = 2;
    s.glas[seat] = 5;
    s.uitslag[seat] = 0;
    s.tally.seats[static_cast<std::size_t>(seat)] = {};
}

// A seat number after `leaving` closed up: the leaver's own becomes `gone`.
double afterClosing(double seat, int leaving, double gone) {
    const int n = asSeat(seat);
    if (n == 0) return seat;
    if (n == leaving) return gone;
    return n > leaving ? n - 1 : n;
}

}  // namespace

int seatsOfGame(const SharedState& s) { return s.seatsInPlay(); }

int freeColour(const SharedState& s) {
    const int seats = seatsOfGame(s);
    for (int colour = 0; colour < static_cast<int>(kPawnColours.size()); ++colour) {
        bool held = false;
        for (int seat = 1; seat <= seats; ++seat) held = held || nearlyEqual(s.kleur[seat], colour);
        if (!held) return colour;
    }
    return -1;
}

bool addSeat(SharedState& s, const std::string& name) {
    const int seats = seatsOfGame(s);
    const int colour = freeColour(s);
    if (seats < 2 || seats >= kSeats || colour < 0) return false;
    freshSeat(s, seats + 1, name, colour);
    s.aantalspelers = seats;  // the code is the count minus one
    return true;
}

bool closeUpSeat(SharedState& s, int leaving) {
    const int seats = seatsOfGame(s);
    if (seats <= 2 || leaving < 1 || leaving > seats) return false;
    const bool leaversTurn = asSeat(s.beurt) == leaving;
    for (int seat = leaving; seat < seats; ++seat) moveSeat(s, seat + 1, seat);
    freshSeat(s, seats, "Player " + std::to_string(seats), static_cast<int>(s.kleur[seats]));
    s.aantalspelers = seats - 2;
    // The seat after the leaver now holds the next player: the turn passes on to them,
    // or round to the first seat when the leaver sat last.
    if (leaversTurn) s.beurt = leaving > seats - 1 ? 1 : leaving;
    else s.beurt = afterClosing(s.beurt, leaving, 0);
    s.vraag = afterClosing(s.vraag, leaving, 0);
    s.minigamespeler = afterClosing(s.minigamespeler, leaving, 0);
    return true;
}

}  // namespace tk
