#pragma once
// The rules a game must keep in every frame, checked after each one: at most one card
// panel, the die locked exactly while a panel or the win panel shows, every glass 0 to
// 5, coins below 0 for one frame at most and a seat without coins on a full glass from
// the next frame on, the turn with a seat in play, one pawn per seat in play standing
// on a ring cell.
#include <string>
#include <utility>

#include "state/shared_state.h"

namespace tk {

class Game;
struct Screen;

namespace sim {

class Invariants {
public:
    // A new game of this many players starts.
    void begin(int players);
    // Checks the game as it stands after a frame: what is broken, or an empty text.
    std::string check(Game& game);

private:
    std::string checkBoard(Game& game, const Screen& board);
    std::string checkCoins(Game& game, const Screen* board);

    int players_ = 0;
    bool seenFrame_ = false;
    SeatArray<double> coinsBefore_{};
    SeatArray<std::pair<int, int>> cellBefore_{};  // each seat's pawn cell after the last frame
    SeatArray<std::pair<int, int>> cell_{};
};

// The board screen, shown or resting while a minigame is played; nullptr before it
// is built.
const Screen* boardScreen(Game& game);
// Elements standing on the current screen and on the resting board.
int elementCount(Game& game);

}  // namespace sim
}  // namespace tk
