#include "board/board_controller.h"

#include <algorithm>
#include <string>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/win_panel.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

void BoardController::onCreate(World& world) {
    auto& s = world.state();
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
            for (const char* family : {"coin_player", "drink_player"})
                for (auto* e : world.ofKind(seatKey(family, seat))) world.remove(*e);
        }
    }
    int design = 0;
    if (wholeIn(s.bordsp, 1, 4, design))
        world.setBackground(1, "bord" + std::to_string(design), ring::kBoardLeft, ring::kBoardTop);
    world.keepCurrentScreen();
    vast = 1;
}

void BoardController::update(World& world) {
    auto& s = world.state();
    // The first empty glass wins, the lower seat first.
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!nearlyEqual(s.glas[seat], 0) || vast != 1) continue;
        s.gewonnen = s.player[seat];
        for (auto* die : world.each<Die>()) {
            die->visible = false;
            die->vast = 1;
        }
        world.create<WinPanel>(960, 540);
        vast = 0;
    }
    // A minigame result waiting to be booked: the coins first, then the sip.
    const int player = asSeat(s.minigamespeler);
    if (nearlyEqual(s.vermin, 1)) {
        if (player) s.coins[player] -= 3;
        s.vermin = 0;
    }
    if (nearlyEqual(s.volmin, 1)) {
        if (player) s.glas[player] -= 1;
        s.volmin = 0;
    }
}

namespace {

// A name is shown on one line in the room its seat row has before the coin; a longer
// one ends in an ellipsis. Line breaks ("#") are shown as blanks here.
std::string fitName(Canvas& canvas, const std::string& name) {
    constexpr double kRoom = 400;
    // No more than a few dozen characters can fit, so a very long name is cut first.
    std::size_t cut = std::min<std::size_t>(name.size(), 256);
    while (cut < name.size() && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    std::string line = name.substr(0, cut);
    for (char& ch : line)
        if (ch == '#' || ch == '\n' || ch == '\r') ch = ' ';
    if (cut == name.size() && canvas.textWidth(FontRole::playerName, line) <= kRoom) return line;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::size_t lo = 0, hi = line.size();
    while (lo < hi) {  // the longest prefix that fits with the ellipsis
        std::size_t mid = (lo + hi + 1) / 2;
        while (mid > 0 && (static_cast<unsigned char>(line[mid]) & 0xC0) == 0x80) --mid;  // whole characters
        if (mid <= lo) break;
        if (canvas.textWidth(FontRole::playerName, line.substr(0, mid) + ellipsis) <= kRoom) lo = mid;
        else hi = mid - 1;
    }
    while (lo > 0 && lo < line.size() && (static_cast<unsigned char>(line[lo]) & 0xC0) == 0x80) --lo;
    return line.substr(0, lo) + ellipsis;
}

}  // namespace

void BoardController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    const int seats = s.seatsInPlay();
    for (int seat = 1; seat <= seats; ++seat) {
        Color c = colors::white;
        if (nearlyEqual(s.beurt, seat)) c = colors::green;
        else if (seats >= 3 && nearlyEqual(s.vraag, seat)) c = colors::blue;
        drawText(canvas, FontRole::playerName, fitName(canvas, s.player[seat]), kNameX, seatRowY(seat), HAlign::left,
                 VAlign::middle, c);
    }
}

}  // namespace tk
