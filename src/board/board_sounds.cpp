#include "board/board_sounds.h"

#include <algorithm>
#include <cmath>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "state/screen_names.h"

namespace tk {

// What stands on the board, looked up again only when an element comes or goes or the
// screen changes: the observer runs after every frame, and finding each kind anew took
// more than half of the busiest board's frame.
void BoardSounds::look(World& world) {
    if (found_.layout == world.layoutVersion()) return;
    found_.layout = world.layoutVersion();
    found_.pawns.clear();
    world.forEach<Pawn>([&](const Pawn& p) { found_.pawns.push_back(&p); });
    found_.die = world.first<Die>();
    found_.board = world.first<BoardController>();
    found_.minigame = world.first<MinigamePanel>();
    found_.word = world.first<WordCardPanel>();
    found_.win = world.first<WinPanel>();
}

// The panel in the middle of the board, if any, and the cue of its kind.
const Element* BoardSounds::shownCard(Cue& cue) const {
    if (const auto* panel = found_.minigame) {
        cue = panel->row().cue;
        return panel;
    }
    if (const auto* panel = found_.word) {
        cue = panel->row().cue;
        return panel;
    }
    return nullptr;
}

// The seat's pawn (a seat's field may change while the pawns stand: it is read afresh).
const Pawn* BoardSounds::pawnOf(int seat) const {
    for (const Pawn* p : found_.pawns)
        if (p->seat == seat) return p;
    return nullptr;
}

void BoardSounds::takeAsItStands(World& world) {
    look(world);
    auto& s = world.state();
    for (int seat = 1; seat <= kSeats; ++seat) {
        Seen& seen = seen_[static_cast<std::size_t>(seat)];
        if (const Pawn* pawn = pawnOf(seat)) seen = {pawn->SpaceX, pawn->SpaceY, pawn->Dir, 0, 0};
        seen.coins = s.coins[seat];
        seen.glas = s.glas[seat];
    }
    Cue unused;
    const Element* card = shownCard(unused);
    panelId_ = card ? card->id : -1;
    const auto* win = found_.win;
    winId_ = win ? win->id : -1;
    due_.clear();
    arrival_ = -1;
}

void BoardSounds::observe(World& world) {
    const std::string& screen = world.screenName();
    if (screen != screens::kBoard) {
        if (screens::isMinigame(screen)) backFromMinigame_ = true;
        due_.clear();
        return;
    }
    const std::int64_t now = world.frameCount();
    CueList& cues = world.cues();
    look(world);
    const BoardController* board = found_.board;
    const int boardId = board ? board->id : -1;
    // A board not seen before, or one shown again after another screen that was not a
    // minigame (the pause menu: a restored game), is taken as it stands.
    const bool fresh = boardId != boardId_ || (lastFrame_ != now - 1 && !backFromMinigame_);
    boardId_ = boardId;
    lastFrame_ = now;
    backFromMinigame_ = false;
    if (fresh) {
        takeAsItStands(world);
        return;
    }

    // A throw sets the die's turn timer; it counts down from the next frame on.
    const Die* die = found_.die;
    const bool threw = die && die->timerLeft(Die::kTurnTimer) == Die::kTurnDelay;
    if (threw) {
        cues.add(Cue::rattle);
        later(now + kLandFrames, Cue::land);
        arrival_ = now;
    }
    for (int seat = 1; seat <= kSeats; ++seat) hearSeat(world, seat, threw, now);
    hearPanels(world, now);

    for (const auto& [frame, cue] : due_)
        if (frame == now) cues.add(cue);
    std::erase_if(due_, [&](const auto& d) { return d.first <= now; });
}

void BoardSounds::hearSeat(World& world, int seat, bool threw, std::int64_t now) {
    CueList& cues = world.cues();
    auto& s = world.state();
    Seen& seen = seen_[static_cast<std::size_t>(seat)];
    const Pawn* pawn = pawnOf(seat);
    bool moved = false;
    if (pawn && threw && (pawn->SpaceX != seen.col || pawn->SpaceY != seen.row)) {
        // A hop for every cell stepped through, up to the one it stands on.
        int col = seen.col, row = seen.row, dir = seen.dir, cells = 0;
        for (int i = 0; i < ring::kCells && (col != pawn->SpaceX || row != pawn->SpaceY); ++i) {
            ring::step(col, row, dir);
            later(now + ++cells * kHopFrames, Cue::hop);
        }
        arrival_ = now + cells * kHopFrames;
        moved = true;
    }
    if (pawn) seen = {pawn->SpaceX, pawn->SpaceY, pawn->Dir, seen.coins, seen.glas};
    const double dg = s.glas[seat] - seen.glas, dc = s.coins[seat] - seen.coins;
    // What the square did is heard as the pawn arrives on it.
    const std::int64_t at = moved ? arrival_ : now;
    auto sound = [&](Cue cue) { at > now ? later(at, cue) : cues.add(cue); };
    if (std::isfinite(dg) && dg < -1e-6) sound(Cue::sip);
    if (std::isfinite(dc) && dc > 1e-6) sound(Cue::coin);
    if (std::isfinite(dc) && dc < -1e-6) sound(Cue::coinsLost);
    if (std::isfinite(dg) && dg > 1e-6 && std::fabs(s.glas[seat] - 5) < 1e-6) sound(Cue::refill);
    seen.coins = s.coins[seat];
    seen.glas = s.glas[seat];
}

void BoardSounds::hearPanels(World& world, std::int64_t now) {
    // A card and the win are heard once the pawn has arrived.
    CueList& cues = world.cues();
    const std::int64_t shown = std::max(now, arrival_);
    auto sound = [&](Cue cue) { shown > now ? later(shown, cue) : cues.add(cue); };
    Cue kind = Cue::cardDoIt;
    const Element* card = shownCard(kind);
    if (card && card->id != panelId_) sound(kind);
    panelId_ = card ? card->id : -1;
    const auto* win = found_.win;
    if (win && win->id != winId_) sound(Cue::fanfare);
    winId_ = win ? win->id : -1;
}

}  // namespace tk
