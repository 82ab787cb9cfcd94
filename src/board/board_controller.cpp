#include "board/board_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/seat_row.h"
#include "board/win_panel.h"
#include "cards/open_card.h"
#include "cards/water_card.h"
#include "look/plated_text.h"
#include "draw/canvas.h"
#include "engine/numbers.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "look/plated_text.h"
#include "state/saved_game_lease.h"
#include "state/shared_state.h"
#include "text/catalog.h"
#include "state/player_stats.h"
#include "state/snapshot.h"
#include "text/catalog.h"

namespace tk {

namespace {
constexpr int kNotKeepingFrames = 150;
// Under the name list, left of the ring, clear of a sixth seat's row.
constexpr double kNotKeepingX = 420, kNotKeepingY = 1010, kNotKeepingWidth = 760;
}  // namespace

void BoardController::onCreate(World& world) {
    auto& s = world.state();
    // A new game: this program keeps it, unless another running one keeps its own here.
    takeSavedGameLease(world.dataDir());
    // Seats 1 and 2 stand on the board from its start; the count adds the others and
    // takes away the coin counters and glasses of the seats that do not play.
    int code = 0;
    if (wholeIn(s.aantalspelers, 1, 5, code)) {
        const int seats = code + 1;
        for (int seat = 3; seat <= seats; ++seat) {
            auto* pawn = world.create<Pawn>(ring::cellX(ring::kStartColumn), ring::cellY(ring::kStartRow));
            pawn->seat = seat;
        }
        for (int seat = seats + 1; seat <= kSeats; ++seat) {
            for (const char* family : {CoinCounter::kKindPrefix, GlassGauge::kKindPrefix})
                for (auto* e : world.ofKind(seatKey(family, seat))) world.remove(*e);
        }
    }
    int design = 0;
    if (wholeIn(s.bordsp, 1, 4, design))
        world.setBackground(1, "bord" + std::to_string(design), ring::kBoardLeft, ring::kBoardTop);
    world.keepCurrentScreen();
    vast = 1;
    beginKeptGame(world);
    // A new game: its tallies start empty, under a mark of its own that the stats know it by.
    // The run's count of games keeps two games apart that began in one frame of a clock
    // that stands still (a fixed seed).
    s.tally = {};
    const std::uint64_t mark = world.clockValue() ^ (static_cast<std::uint64_t>(world.frameCount()) * 0x9E3779B97F4A7C15ULL) ^
                               (static_cast<std::uint64_t>(id) << 40) ^ (world.nextGameNumber() * 0xD1B54A32D192ED03ULL);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mark));
    s.tally.game = text;
}

void BoardController::update(World& world) {
    auto& s = world.state();
    if (!leaseChecked_) {
        leaseChecked_ = true;
        if (sayNotKeepingOnce(world)) notKeepingLeft_ = kNotKeepingFrames;
    } else if (notKeepingLeft_ > 0) {
        --notKeepingLeft_;
    }
    // The first empty glass wins, the lower seat first.
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!nearlyEqual(s.glas[seat], 0) || vast != 1) continue;
        s.gewonnen = s.player[seat];
        for (auto* die : world.each<Die>()) die->visible = false;
        auto* panel = world.create<WinPanel>(960, 540);
        settleDieLock(world, false);
        vast = 0;
        // A finished game is no longer offered to continue.
        dropKeptGame(world);
        // The game goes into the players' stats once, at its win; the panel tells of one
        // achievement earned in it.
        const BookedGame booked = bookFinishedGame(world, seat);
        if (!booked.earned.empty())
            panel->showOnceStored(world, booked.ticket, booked.earned.front().achievement + 1, booked.earned.front().seat);
        for (const auto& e : booked.earned) panel->earned.push_back({e.seat, e.achievement});
    }
    // A water round that is due opens once no card shows and nobody has won.
    if (waterRoundDue(world) && !cardPanelShows(world) && !world.first<WinPanel>()) openWaterRound(world);
    // A minigame result waiting to be booked: the coins first, then the sip.
    const int player = asSeat(s.minigamespeler);
    if (nearlyEqual(s.vermin, 1) || nearlyEqual(s.volmin, 1)) wishToKeepGame(world);
    if (nearlyEqual(s.vermin, 1)) {
        if (player) {
            tallyCoins(s.tally, player, s.coins[player], -3);
            s.coins[player] -= 3;
        }
        s.vermin = 0;
    }
    if (nearlyEqual(s.volmin, 1)) {
        if (player) {
            s.glas[player] -= 1;
            tallySips(s.tally, player, 1);
        }
        s.volmin = 0;
    }
    // A minigame for the whole table leaves a result on each seat: the coins first, then
    // the sip, as above. A value that is no result is cleared and books nothing.
    for (int seat = 1; seat <= kSeats; ++seat) {
        int result = 0;
        if (!nearlyEqual(s.uitslag[seat], 0) && wholeIn(s.uitslag[seat], 1, 3, result)) {
            if (result & 2) {
                tallyCoins(s.tally, seat, s.coins[seat], -3);
                s.coins[seat] -= 3;
            }
            if (result & 1) {
                s.glas[seat] -= 1;
                tallySips(s.tally, seat, 1);
            }
        }
        s.uitslag[seat] = 0;
    }
}

void BoardController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) pauseGame(world);
}

void BoardController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    if (notKeepingLeft_ > 0)
        drawPlatedLines(canvas, FontRole::note, catalogOr(s.taal, 2).notKeeping, kNotKeepingX, kNotKeepingY, kNotKeepingWidth,
                        colors::white);
    const int seats = s.seatsInPlay();
    // While a card is open the thrower's row carries a small die with the face it threw,
    // on a brass ring: its own sign, beside the name list's green and blue.
    const Die* die = world.first<Die>();
    const int thrower = cardPanelShows(world) && die ? actingSeat(world) : 0;
    // While a card waits for its outcome, its player is the one who acts: the green
    // stays on that name and moves on when the card closes (the turn itself has passed).
    const int acting = thrower ? thrower : s.turnSeat();
    for (int seat = 1; seat <= seats; ++seat) {
        Color c = colors::white;
        if (seat == acting) c = colors::green;
        // Blue names the seat a card is meant for; while the card shows, that seat wears
        // the green already.
        else if (!thrower && seats >= 3 && nearlyEqual(s.vraag, seat)) c = colors::blue;
        const std::string name = fitLine(canvas, FontRole::playerName, s.player[seat], kNameRoom);
        const double y = seatRowY(seat);
        // The seat's cap beside its name says which pawn is whose.
        drawCap(canvas, s, seat, kCapX, y, kCapScale, CapNumber::beside);
        if (c == colors::blue) {
            // Pure blue is dark on the wooden plank (1.8:1); on a pale plate it reads at
            // 7.4:1.
            const double w = canvas.textWidth(FontRole::playerName, name), h = canvas.lineHeight(FontRole::playerName);
            drawRoundedPlate(canvas, Box{kNameX - 14, y - h / 2 - 4, kNameX + w + 14, y + h / 2 + 4}, 16, 3,
                             kBluePlate, kThrowerRing);
        }
        drawText(canvas, FontRole::playerName, name, kNameX, y, HAlign::left, VAlign::middle, c);
        if (seat == thrower) {
            canvas.circleOutline(kThrowerSignX, y + kThrowerSignDy, kThrowerSignRadius, 6, kThrowerRing, 1);
            canvas.image(die->image, std::clamp(die->Roll, 1, 6) - 1, kThrowerSignX, y + kThrowerSignDy, kThrowerSignScale,
                         kThrowerSignScale, -12, colors::white, 1);
        }
    }
    // The game could not be kept in the data folder: said once, under the ring, while
    // play goes on.
    if (gameKeeping(world).failureShown > 0)
        drawPlatedLines(canvas, FontRole::message, catalogOr(s.taal, 2).keepFailed, kKeepFailedX, kKeepFailedY,
                        kKeepFailedWrap, colors::red);
}

}  // namespace tk
