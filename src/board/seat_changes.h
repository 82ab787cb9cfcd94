#pragma once
// The board's side of players who come and go (state/seats.h changes the shared
// state): the pawns, the players' panel and the squares' per-seat latches on the kept
// board, which rests while the pause menu and the players screen show. Both follow a
// change of the shared state's seats made just before.
namespace tk {

class World;
struct Screen;

// A newcomer on `seat`: a pawn on the start cell, a coin counter and a glass.
void joinBoard(World& world, Screen& board, int seat);
// The seat left and the seats after it moved down by one; `seatsBefore` were in play.
void leaveBoard(Screen& board, int leaving, int seatsBefore);

}  // namespace tk
