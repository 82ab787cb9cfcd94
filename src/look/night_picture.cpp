/*
 * Paints a single still picture from the shared state and changes nothing in that state. The
 * backdrop, logo and winner's title come first; then one plate holds a row for each seat in play.
 * The number of seats fixes the row height, and the cap, the line spacing and the badge size all
 * follow from that height. The badge list covers all seats together, so each row searches it for
 * its own.
 */
#include "look/night_picture.h"

#include <algorithm>
#include <cstdio>

#include "look/badge.h"
#include "look/seat_look.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "state/achievements.h"
#include "text/language_tables.h"

namespace tk {

namespace {
constexpr Color kFill{42, 23, 12}, kRim{214, 168, 74}, kPale{246, 232, 200}, kGold{255, 214, 102};
constexpr double kTop = 250, kBottom = 1040, kLeft = 80, kRight = 1840;

std::string n(int v) { return std::to_string(v); }
}  // namespace

void drawNightPicture(Canvas& canvas, const SharedState& s, const std::vector<NightBadge>& badges,
                      const std::string& date) {
    const double taal = s.taal;
    canvas.image("backdrop_menu1", 0, 0, 0, 1, 1, 0, colors::white, 1);
    canvas.image("logo", 0, 960, 110, 0.6, 0.6, 0, colors::white, 1);
    const std::string title = s.text(TextKey::gefeliciteerd) + " " + s.gewonnen + "!";
    drawFittedTitle(canvas, FontRole::panelTitle, title, 960, 215, 1500, kGold);
    if (!date.empty()) drawText(canvas, FontRole::note, date, kRight - 160, 215, HAlign::centre, VAlign::middle, kPale);

    const int seats = s.seatsInPlay();
    // With no seats the picture ends at the title; this also keeps the division below from
    // dividing by zero.
    if (seats == 0) return;
    // There are 770 pixels to share out: five seats would get 154 each and are held to 130, six
    // get about 128.3, which brings the plate's lower edge exactly to kBottom.
    const double rowHeight = std::min(130.0, (kBottom - kTop - 20) / seats);
    drawRoundedPlate(canvas, Box{kLeft, kTop, kRight, kTop + rowHeight * seats + 20}, 28, 6, kFill, kRim);
    auto label = [&](HallText k) { return std::string(hallText(k, taal, s.packs.softOnly())); };
    for (int seat = 1; seat <= seats; ++seat) {
        // The middle of the row: seat 1 in a 130-pixel row lies at 250 + 10 + 65 = 325.
        const double y = kTop + 10 + rowHeight * (seat - 0.5);
        const SeatTally& t = s.tally.seats[static_cast<std::size_t>(seat)];
        // The cap and the name in the seat's colour.
        drawCap(canvas, s, seat, kLeft + 70, y, std::min(1.0, rowHeight / 110), CapNumber::none);
        const std::string name = fitLine(canvas, FontRole::playerName, s.player[static_cast<std::size_t>(seat)], 400);
        drawText(canvas, FontRole::playerName, name, kLeft + 140, y, HAlign::left, VAlign::middle, s.kl[seat]);
        // Wins are shown against games played, so the plays of every minigame are added up first.
        int played = 0;
        for (int p : t.played) played += p;
        const std::string first = label(HallText::sips) + " " + n(t.sips) + "    " + label(HallText::coins) + " +" +
                                  n(t.coinsWon) + " / -" + n(t.coinsLost);
        const std::string second = label(HallText::cards) + " " + n(t.cardsDoneTotal()) + "/" + n(t.cardsFailedTotal()) +
                                   "    " + label(HallText::minigames) + " " + n(t.minigamesWonTotal()) + "/" + n(played);
        // Both lines whole where they fit; a long language's second line goes in two.
        const double lineStep = std::min(26.0, rowHeight / 4), room = 1130;
        // Measured before any fitting, since fitLine would hide that the line is too long for the
        // room.
        const bool secondFits = canvas.textWidth(FontRole::note, second) <= room;
        const std::string cards = label(HallText::cards) + " " + n(t.cardsDoneTotal()) + "/" + n(t.cardsFailedTotal());
        const std::string games = label(HallText::minigames) + " " + n(t.minigamesWonTotal()) + "/" + n(played);
        // Two lines where the cards and the minigames fit on one, otherwise three.
        std::vector<std::string> lines = {first, second};
        if (!secondFits) lines = {first, cards, games};
        // In a 130-pixel row two lines stand 52 apart and three stand 38 apart. The offsets below
        // centre them on the row: -26 and +26, or -38, 0 and +38.
        const double step = lines.size() == 2 ? 2 * lineStep : std::min(38.0, rowHeight / 3.4);
        for (std::size_t i = 0; i < lines.size(); ++i)
            drawText(canvas, FontRole::note, fitLine(canvas, FontRole::note, lines[i], room), kLeft + 520,
                     y + (static_cast<double>(i) - (lines.size() - 1) / 2.0) * step, HAlign::left, VAlign::middle, kPale);
        // The badges this seat earned tonight, at the row's end.
        double bx = kRight - 60;
        // Badges run leftward from the right end in list order. One with an index out of range is
        // skipped and takes up no place.
        for (const auto& b : badges)
            if (b.seat == seat && b.achievement >= 0 && b.achievement < kAchievementCount) {
                // In a 130-pixel row the 0.5 limit applies, a badge of 80 pixels, which leaves 10
                // pixels between neighbours at a step of 90.
                drawBadge(canvas, b.achievement, bx, y, std::min(0.5, rowHeight / 220), true);
                bx -= 90;
            }
    }
}

}  // namespace tk
