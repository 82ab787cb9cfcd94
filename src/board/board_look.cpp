#include "board/board_look.h"

#include <algorithm>
#include <cmath>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "state/screen_names.h"
#include "text/look_notes.h"

namespace tk {

namespace {

constexpr Color kSipColour{255, 206, 58};
constexpr Color kGainColour{255, 232, 120};
constexpr Color kLossColour{255, 128, 104};
constexpr Color kTurnColour{132, 236, 222};
constexpr Color kRefillColour{255, 246, 222};
constexpr Color kOutline{42, 23, 12};

// Where a note about a seat's coins or glass shows when no throw caused it: over the
// seat's row in the players' panel.
constexpr double kRowNoteX = 640;  // over the seat's coin
// A glass filled again is told from just right of the seat's row, below the middle of
// the row: clear of the name, whatever its length, and of a row note over the coin.
constexpr double kRefillNoteX = 856, kRefillNoteDrop = 56;

double pawnNoteY(double cellY) { return cellY - 40; }

}  // namespace

void BoardLook::addNote(std::string text, double x, double y, std::int64_t start, Color color, HAlign align) {
    notes_.push_back({std::move(text), std::clamp(x, 220.0, 1700.0), y, start, color, align});
}

void BoardLook::observe(World& world) {
    const std::string screen = world.screenName();
    if (screen != screens::kBoard) {
        if (screens::isMinigame(screen)) backFromMinigame_ = true;
        return;
    }
    const std::int64_t now = world.frameCount();
    if (now == lastFrame_) return;
    lastFrame_ = now;
    auto& s = world.state();
    calm_ = s.reducedMotion();
    // A new board (a new game, a restored one) starts with nothing seen.
    const BoardController* board = world.first<BoardController>();
    const int boardId = board ? board->id : -1;
    if (boardId != boardId_) {
        boardId_ = boardId;
        seen_ = {};
        hops_ = {};
        notes_.clear();
        throwFrame_ = -1000;
        cardId_ = -1;
    }
    std::erase_if(notes_, [&](const Note& n) { return now >= n.start + kNoteFrames; });

    const bool threw = noteThrow(world, now);
    const int seats = s.seatsInPlay();
    for (int seat = 1; seat <= kSeats; ++seat) {
        Seen& seen = seen_[static_cast<std::size_t>(seat)];
        const Pawn* pawn = nullptr;
        world.forEach<Pawn>([&](const Pawn& p) {
            if (p.seat == seat) pawn = &p;
        });
        const Landing landing = pawn && seen.known && threw ? followHop(world, seat, seen, *pawn) : Landing{};
        if (seen.known && seat <= seats) noteSeat(world, seat, seen, landing, now);
        if (pawn) {
            seen.col = pawn->SpaceX;
            seen.row = pawn->SpaceY;
            seen.dir = pawn->Dir;
        }
        seen.coins = s.coins[seat];
        seen.glas = s.glas[seat];
        seen.known = true;
    }
    backFromMinigame_ = false;
    noteCard(world, now);
}

bool BoardLook::noteThrow(World& world, std::int64_t now) {
    // A throw restarts the die's turn timer; how far it has run tells when it was.
    const Die* die = world.first<Die>();
    const int left = die ? die->timerLeft(Die::kTurnTimer) : 0;
    if (left <= 0) return false;
    const std::int64_t at = now - (Die::kTurnDelay - left);
    if (at <= throwFrame_) return false;
    throwFrame_ = at;
    return true;
}

BoardLook::Landing BoardLook::followHop(World& world, int seat, const Seen& seen, const Pawn& pawn) {
    // The cells a pawn walked on a throw: stepping from where it stood to where it is.
    if (pawn.SpaceX == seen.col && pawn.SpaceY == seen.row) return {};
    Hop hop;
    int col = seen.col, row = seen.row, dir = seen.dir;
    hop.cells.emplace_back(ring::cellX(col), ring::cellY(row));
    for (int i = 0; i < ring::kCells && (col != pawn.SpaceX || row != pawn.SpaceY); ++i) {
        ring::step(col, row, dir);
        hop.cells.emplace_back(ring::cellX(col), ring::cellY(row));
    }
    if (col != pawn.SpaceX || row != pawn.SpaceY) return {};
    hop.start = throwFrame_;
    const Landing landing{throwFrame_ + static_cast<std::int64_t>(hop.cells.size() - 1) * kHopFrames, pawn.x, pawn.y};
    hops_[static_cast<std::size_t>(seat)] = std::move(hop);
    for (const auto* sq : world.each<ThrowAgainSquare>())
        if (nearlyEqual(sq->x, pawn.x) && nearlyEqual(sq->y, pawn.y))
            addNote(lookText(LookText::throwAgain, world.state().taal), landing.x, pawnNoteY(landing.y) - 44,
                    landing.at, kTurnColour);
    return landing;
}

void BoardLook::noteSeat(World& world, int seat, const Seen& seen, const Landing& landing, std::int64_t now) {
    const auto& s = world.state();
    const double taal = s.taal;
    const double rowY = BoardController::seatRowY(seat);
    const bool onSquare = landing.at >= 0;
    const double nx = onSquare ? landing.x : kRowNoteX, ny = onSquare ? pawnNoteY(landing.y) : rowY;
    const std::int64_t at = onSquare ? landing.at : now;
    const double dg = s.glas[seat] - seen.glas, dc = s.coins[seat] - seen.coins;
    if (backFromMinigame_ && (dg < 0 || dc < 0)) {
        if (dc < 0) addNote(lookText(LookText::minigameLost, taal), kRowNoteX, rowY, now, kLossColour);
        if (dg < 0)
            addNote(lookText(LookText::minigameWon, taal), kRowNoteX, rowY + (dc < 0 ? 44 : 0), now, kSipColour);
    } else {
        if (dg < 0 && std::isfinite(dg)) addNote(sipsNote(dg, taal), nx, ny, at, kSipColour);
        if (dc > 0 && std::isfinite(dc)) addNote(coinsNote(dc, taal), nx, ny - (dg < 0 ? 44 : 0), at, kGainColour);
        if (dc < 0 && std::isfinite(dc)) addNote(coinsNote(dc, taal), nx, ny, at, kLossColour);
    }
    if (nearlyEqual(s.glas[seat], 5) && seen.glas < 5 - 1e-6)
        addNote(lookText(LookText::glassRefilled, taal), kRefillNoteX, rowY + kRefillNoteDrop, now, kRefillColour,
                HAlign::left);
}

// Acts only when the open card's id changes, closing included. Runs last in observe because it
// needs this frame's throw and hops.
void BoardLook::noteCard(World& world, std::int64_t now) {
    const Element* card = world.first<WordCardPanel>();
    if (!card) card = world.first<MinigamePanel>();
    const int id = card ? card->id : -1;
    if (id == cardId_) return;
    cardId_ = id;
    cardAt_ = now;
    cardFromX_ = 960;
    cardFromY_ = 540;
    cardThrow_ = -1000;
    // With cardThrow_ left at -1000, cardShow shows the card at once, without a flight.
    if (!card || now - throwFrame_ > kCardWaitFrames) return;
    // A card of this throw: it waits for the thrower's hop to end and the die to settle.
    for (const Hop& hop : hops_) {
        if (hop.start != throwFrame_ || hop.cells.size() < 2) continue;
        const std::int64_t landed = hop.start + static_cast<std::int64_t>(hop.cells.size() - 1) * kHopFrames;
        cardThrow_ = throwFrame_;
        // The later of landing and the end of the tumble, but at most kCardWaitFrames after the
        // throw, so a long walk cannot hold the card back further.
        cardAt_ = std::clamp(std::max(landed, throwFrame_ + kTumbleFrames), throwFrame_, throwFrame_ + kCardWaitFrames);
        cardFromX_ = hop.cells.back().first;
        cardFromY_ = hop.cells.back().second;
    }
}

CardShow BoardLook::cardShow(World& world) const {
    const std::int64_t now = world.frameCount();
    CardShow show;
    if (cardThrow_ < 0 || lastPress_ > cardThrow_) return show;
    if (now < cardAt_) {
        show.drawn = false;
        return show;
    }
    // With reduced motion the card is in its place at once.
    if (world.state().reducedMotion()) return show;
    const double t = std::min(1.0, static_cast<double>(now - cardAt_) / kCardFlyFrames);
    show.progress = 1 - (1 - t) * (1 - t);  // fast at first, settling in its place
    show.fromX = cardFromX_;
    show.fromY = cardFromY_;
    return show;
}

BoardLook::PawnPlace BoardLook::pawnPlace(const Pawn& pawn, std::int64_t now) const {
    return BoardMotion::pawnPlace(pawn.seat, pawn.x, pawn.y, now);
}

void BoardLook::drawNotes(World& world, Canvas& canvas) const {
    if (world.screenName() != screens::kBoard) return;
    // A panel in the middle of the screen has the players' attention: the notes wait
    // behind it, unseen, and run out meanwhile.
    if (world.first<WordCardPanel>() || world.first<MinigamePanel>() || world.first<WinPanel>()) return;
    const std::int64_t now = world.frameCount();
    const bool calm = world.state().reducedMotion();
    for (const Note& n : notes_) {
        const std::int64_t t = now - n.start;
        if (t < 0 || t >= kNoteFrames) continue;
        const double f = static_cast<double>(t) / kNoteFrames;
        // With reduced motion a note stands still, whole, for its second.
        const double alpha = calm || f < 0.7 ? 1 : (1 - f) / 0.3;
        const double y = calm ? n.y : n.y - 50 * f;
        for (auto [dx, dy] : {std::pair{-3, 0}, {3, 0}, {0, -3}, {0, 3}})
            drawText(canvas, FontRole::note, n.text, n.x + dx, y + dy, n.align, VAlign::middle, kOutline, alpha);
        drawText(canvas, FontRole::note, n.text, n.x, y, n.align, VAlign::middle, n.color, alpha);
    }
}

}  // namespace tk
