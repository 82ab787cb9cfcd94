#include "board/board_screen.h"

#include <string_view>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/pause_button.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/seat_row.h"
#include "board/squares.h"
#include "board/turn_banner.h"
#include "board/win_panel.h"
#include "cards/open_card.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {
constexpr double kPauseX = 1862, kPauseY = 60;

// The ring in walking order from the start cell: S take a sip, T throw again, ? a
// placeholder that draws its kind, . no square. The start cell stays free, so nothing
// acts on the pawns while they wait there. A sip every four or five cells gives every
// throw a fair chance of one; three throw-again squares spread over the ring keep
// turns lively without giving one side of the board an edge; the placeholders leave
// the cards, coins, breaks and the minigame to chance, game after game.
constexpr std::string_view kRingLayout =
    ". ? ? S ? ? T ? S "   // bottom row, left to right
    "? ? ? S ? ? ? S T "   // right column, upward
    "? ? ? S ? ? ? S ? "   // top row, right to left
    "? ? T S ? ? ? S ?";   // left column, downward

void placeRing(World& world) {
    int col = ring::kStartColumn, row = ring::kStartRow, dir = ring::right;
    for (char code : kRingLayout) {
        if (code == ' ') continue;
        const double x = ring::cellX(col), y = ring::cellY(row);
        if (code == 'S') world.create<SipSquare>(x, y);
        else if (code == 'T') world.create<ThrowAgainSquare>(x, y);
        else if (code == '?') world.create<Placeholder>(x, y);
        ring::step(col, row, dir);
    }
}
}  // namespace

void buildBoardScreen(World& world) {
    world.setBackground(0, "backdrop_board");
    world.setBackground(1, "bord1", ring::kBoardLeft, ring::kBoardTop);
    // The board is seeded from the clock, so boards differ from game to game.
    world.seedFromClock();

    world.create<BoardController>(0, 0);
    world.create<Die>(ring::kBoardCentreX, ring::kBoardCentreY);
    for (int seat = 1; seat <= 2; ++seat)
        world.create<Pawn>(ring::cellX(ring::kStartColumn), ring::cellY(ring::kStartRow))->seat = seat;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const double y = BoardController::seatRowY(seat);
        world.createKind(seatKey(CoinCounter::kKindPrefix, seat), kCoinX, y);
        world.createKind(seatKey(GlassGauge::kKindPrefix, seat), kGlassX, y);
    }
    placeRing(world);
    world.create<TurnBanner>(ring::kBoardCentreX, 700);
    // In the corner right of the board, clear of the cards and the win panel.
    world.create<PauseButton>(kPauseX, kPauseY);
}

void defineBoardKinds(World& world) {
    world.defineKinds<BoardController, Die, Pawn, TurnBanner, WinPanel, WinMenuButton, ReplayButton, NightPictureButton, PauseButton>();
    world.defineFamily<CoinCounter>(CoinCounter::kKindPrefix, kSeats, [](CoinCounter& e, int seat) { e.seat = seat; });
    world.defineFamily<GlassGauge>(GlassGauge::kKindPrefix, kSeats, [](GlassGauge& e, int seat) { e.seat = seat; });
    defineSquareKinds(world);
    answerPanels(world, settleDieLock);
}

}  // namespace tk
