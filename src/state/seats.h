#pragma once
// Players who come and go during a game: the one place where the seats of the shared
// state change. A leaver's seat closes up (every seat after it moves down by one) and a
// newcomer takes the seat after the last one. Every per-seat field of the shared state
// is listed here, so a new one is added in this one place (the board's elements follow
// in board/seat_changes.h).
#include <string>

#include "state/shared_state.h"

namespace tk {

// The seats in play, 2..6, or 0 when the player count is not one of a game.
int seatsOfGame(const SharedState& s);

// The first pawn colour index no seat in play holds, or -1 when every one is taken.
int freeColour(const SharedState& s);

// Seat seatsOfGame()+1 is filled: the name, a colour no other seat holds, two coins, a
// full glass, a fresh tally; the newcomer plays after the last seat. False (and nothing
// changed) with six seats in play, or no game.
bool addSeat(SharedState& s, const std::string& name);

// The seat leaves: the seats after it move down by one with all they hold, the count
// goes down, the turn stays with whoever had it (or passes on when it was the
// leaver's), and a card meant for the leaver is meant for nobody. False (and nothing
// changed) below three seats or for a seat not in play.
bool closeUpSeat(SharedState& s, int leaving);

}  // namespace tk
