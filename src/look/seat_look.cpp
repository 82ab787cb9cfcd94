#include "look/seat_look.h"

#include <string>

#include "engine/numbers.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"

namespace tk {

namespace {

constexpr Color kPlateRim{214, 160, 60};
constexpr Color kPlateFill{58, 33, 16};
constexpr Color kPlateName{255, 244, 214};
constexpr Color kMarkFill{42, 23, 12};  // the dark of every cap's symbol
constexpr int kCapMarks = 9;  // one symbol for each pawn colour

}  // namespace

int actingSeat(World& world) {
    const auto& s = world.state();
    const Element* die = world.firstOfKind(kDieKind);
    if (die && die->timerLeft(kDieTurnTimer) > 0) return s.turnSeat();
    return s.seatBefore();
}

void drawCapMark(Canvas& canvas, double colourIndex, double x, double y, double scale) {
    int index = 0;
    if (!wholeIn(colourIndex, 0, kCapMarks - 1, index)) return;
    canvas.image("cap_mark", index, x, y, scale, scale, 0, colors::white, 1);
}

Box capSymbolBox(double x, double y, double scale) {
    // Every symbol keeps within 19..59 across and 18..59 down of the 80-pixel cap.
    return Box{x - 21 * scale, y - 22 * scale, x + 19 * scale, y + 19 * scale};
}

void drawCap(Canvas& canvas, const SharedState& s, int seat, double x, double y, double scale, CapNumber number) {
    if (!asSeat(seat)) return;
    canvas.image("pion", 0, x, y, scale, scale, 0, s.kl[seat], 1);
    drawCapMark(canvas, s.kleur[seat], x, y, scale);
    if (number == CapNumber::none) return;
    const std::string digits = std::to_string(seat);
    if (number == CapNumber::rim) {
        // A small plate of the symbol's dark on the cap's lower right, over the crimped
        // skirt: the symbol stays whole, and the plate stays within the cap's own reach,
        // clear of a neighbour on a shared cell.
        constexpr double kSize = 0.8;
        const double cx = x + 24 * scale, cy = y + 22 * scale;
        const double h = canvas.lineHeight(FontRole::pawnNumber) * scale * kSize;
        const double w = canvas.textWidth(FontRole::pawnNumber, digits, scale * kSize);
        const double pad = 3 * scale, padY = pad + 0.1 * h;
        drawRoundedPlate(canvas, Box{cx - w / 2 - pad, cy - h / 2 - padY, cx + w / 2 + pad, cy + h / 2 + padY}, 6 * scale,
                         1.5 * scale, kMarkFill, kPlateRim);
        canvas.textLine(FontRole::pawnNumber, digits, cx - w / 2, cy - h / 2, kPlateName, 1, scale * kSize);
        return;
    }
    // Beside the cap, on a plate of the symbol's dark, at the number's full size.
    const double h = canvas.lineHeight(FontRole::pawnNumber);
    const double w = canvas.textWidth(FontRole::pawnNumber, digits);
    const double left = x + 40 * scale + 12, top = y - h / 2;
    drawRoundedPlate(canvas, Box{left - 7, top - 2, left + w + 7, top + h + 2}, 10, 2, kMarkFill, kPlateRim);
    canvas.textLine(FontRole::pawnNumber, digits, left, top, kPlateName, 1, 1);
}

void drawSeatPlate(Canvas& canvas, const SharedState& s, int seat, double x, double y, double maxWidth) {
    if (!asSeat(seat)) return;
    drawSeatPlateText(canvas, s, seat, s.player[seat], x, y, maxWidth);
}

void drawSeatPlateText(Canvas& canvas, const SharedState& s, int seat, std::string_view line, double x, double y,
                       double maxWidth) {
    if (!asSeat(seat)) return;
    constexpr double kCap = 0.6, kCapWidth = 48, kGap = 14, kPad = 26;
    const FittedLine name = fitTitle(canvas, FontRole::playerName, line, maxWidth - kCapWidth - kGap - 2 * kPad);
    const double nameWidth = canvas.textWidth(FontRole::playerName, name.text, name.size);
    const double inner = kCapWidth + kGap + nameWidth;
    const double left = x - inner / 2;
    // A plate of dark wood with a brass rim, round at both ends.
    thread_local ThickPolyline band;  // kept for its memory: a frame's plates cost none
    band.points.assign({{left - kPad + 30, y}, {left + inner + kPad - 30, y}});
    band.halfWidth = 38;
    canvas.thickPolyline(band, kPlateRim, 1);
    band.halfWidth = 32;
    canvas.thickPolyline(band, kPlateFill, 1);
    drawCap(canvas, s, seat, left + kCapWidth / 2, y, kCap, CapNumber::none);
    const double h = canvas.lineHeight(FontRole::playerName) * name.size;
    canvas.textLine(FontRole::playerName, name.text, left + kCapWidth + kGap, y - h / 2, kPlateName, 1, name.size);
}

}  // namespace tk
