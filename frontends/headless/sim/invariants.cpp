/*
 * Checks a game after a frame and returns a text for a broken rule. check tests the glasses and
 * the turn, then has checkBoard count panels, dice and pawns and note each pawn's cell, and last
 * has checkCoins compare coins and cells with the frame before. The values for that comparison are
 * stored only when a check gets as far as the coins, and begin must run before each new game.
 */
#include "sim/invariants.h"

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "board/win_panel.h"
#include "state/card_kinds.h"
#include "engine/numbers.h"
#include "game/game.h"
#include "state/screen_names.h"

namespace tk::sim {

namespace {

std::string seatText(int seat) { return "seat " + std::to_string(seat); }

bool isCardPanel(std::string_view kind) {
    for (const auto& row : kCardKinds)
        if (kind == row.kind) return true;
    return false;
}

template <typename F>
void eachLive(const Screen& screen, F f) {
    for (const auto& e : screen.elements)
        if (!e->removed()) f(*e);
}

}  // namespace

const Screen* boardScreen(Game& game) {
    World& w = game.world;
    if (w.screenName() == screens::kBoard) return w.currentScreen();
    return w.keptScreen(screens::kBoard);
}

int elementCount(Game& game) {
    World& w = game.world;
    int n = 0;
    if (const Screen* s = w.currentScreen()) eachLive(*s, [&](const Element&) { ++n; });
    // When the board is the current screen it is counted already, so the kept one is added only
    // beside another screen.
    if (w.screenName() != screens::kBoard)
        if (const Screen* s = w.keptScreen(screens::kBoard)) eachLive(*s, [&](const Element&) { ++n; });
    return n;
}

void Invariants::begin(int players) {
    players_ = players;
    // The stored coins and cells stay from the last game, but checkCoins skips its tests until one
    // frame of this game has replaced them.
    seenFrame_ = false;
}

std::string Invariants::check(Game& game) {
    const SharedState& s = game.state;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (!(s.glas[seat] >= 0 && s.glas[seat] <= 5))
            return "the glass of " + seatText(seat) + " holds " + formatNumber(s.glas[seat]) + " sips";
    int turn = 0;
    if (!wholeIn(s.beurt, 1, players_, turn)) return "the turn is with " + formatNumber(s.beurt) + ", not a seat in play";

    const Screen* board = boardScreen(game);
    if (board)
        if (auto broken = checkBoard(game, *board); !broken.empty()) return broken;
    auto broken = checkCoins(game, board);
    coinsBefore_ = s.coins;
    cellBefore_ = cell_;
    seenFrame_ = true;
    return broken;
}

std::string Invariants::checkBoard(Game&, const Screen& board) {
    int cards = 0, wins = 0, dice = 0, locked = 0;
    SeatArray<int> pawns{};
    std::string broken;
    // Kinds are compared as views (length first): this runs after every frame.
    eachLive(board, [&](const Element& e) {
        const std::string_view kind = e.kind;
        if (isCardPanel(kind)) ++cards;
        else if (kind == WinPanel::kKind) ++wins;
        else if (kind == Die::kKind) {
            ++dice;
            locked += static_cast<const Die&>(e).vast == 1;
        } else if (kind == Pawn::kKind) {
            const auto& pawn = static_cast<const Pawn&>(e);
            const int seat = asSeat(pawn.seat);
            // Tested before the seat is used as an index; the return leaves only this element, and
            // the loop goes on.
            if (seat < 1 || seat > players_) {
                broken = "a pawn of seat " + std::to_string(pawn.seat) + ", which is not in play";
                return;
            }
            ++pawns[seat];
            // Kept for checkCoins, which looks for a pawn that has just moved.
            cell_[seat] = {pawn.SpaceX, pawn.SpaceY};
            if (!ring::onRing(pawn.SpaceX, pawn.SpaceY) || pawn.x != ring::cellX(pawn.SpaceX) ||
                pawn.y != ring::cellY(pawn.SpaceY))
                broken = "the pawn of " + seatText(seat) + " stands off the ring, on cell (" +
                         std::to_string(pawn.SpaceX) + ", " + std::to_string(pawn.SpaceY) + ")";
        }
    });
    if (!broken.empty()) return broken;
    for (int seat = 1; seat <= players_; ++seat)
        if (pawns[seat] != 1) return seatText(seat) + " has " + std::to_string(pawns[seat]) + " pawns";
    if (cards > 1) return std::to_string(cards) + " card panels show at once";
    if (dice != 1) return "the board has " + std::to_string(dice) + " dice";
    // Exactly one die is certain here, so locked is 0 or 1 and can be matched against the panels.
    const bool panelShows = cards + wins > 0;
    if ((locked == 1) != panelShows)
        return std::string("the die is ") + (locked == 1 ? "locked" : "free") + " while " +
               (panelShows ? "a panel shows" : "no panel shows");
    return {};
}

std::string Invariants::checkCoins(Game& game, const Screen* board) {
    const SharedState& s = game.state;
    for (int seat = 1; seat <= players_; ++seat) {
        const double coins = s.coins[seat];
        if (!seenFrame_) continue;
        // -1 after 2 passes as the one frame allowed; -1 followed by -2 is reported.
        if (coins < 0 && coinsBefore_[seat] < 0)
            return "the coins of " + seatText(seat) + " stayed below 0 for two frames (" + formatNumber(coins) + ")";
        // Only a seat at 0 or below in both frames must have a full glass: 3 then 0 passes for
        // now, while 0 then 0 with 4 sips goes on to the sip square test.
        if (!(coinsBefore_[seat] <= 0 && coins <= 0) || s.glas[seat] == 5) continue;
        // The glass of a seat without coins is refilled in every frame's updates; only a
        // sip square that the seat's pawn has just reached can take a sip after that.
        bool justSipped = false;
        // checkBoard filled cell_ earlier in this same check. A glass of 3 is more than one late
        // sip below full, so it is not excused.
        if (board && cell_[seat] != cellBefore_[seat] && s.glas[seat] == 4)
            eachLive(*board, [&](const Element& e) {
                justSipped |= std::string_view(e.kind) == SipSquare::kKind && e.x == ring::cellX(cell_[seat].first) &&
                              e.y == ring::cellY(cell_[seat].second);
            });
        if (!justSipped)
            return seatText(seat) + " has no coins and a glass of " + formatNumber(s.glas[seat]) + " sips, not a full one";
    }
    return {};
}

}  // namespace tk::sim
