#include "look/seat_look.h"

#include "platform/numbers.h"
#include "platform/text_layout.h"

namespace tk {

namespace {

constexpr Color kPlateRim{214, 160, 60};
constexpr Color kPlateFill{58, 33, 16};
constexpr Color kPlateName{255, 244, 214};

}  // namespace

int actingSeat(World& world) {
    const auto& s = world.state();
    const Element* die = world.firstOfKind(kDieKind);
    if (die && die->timerLeft(kDieTurnTimer) > 0) return s.turnSeat();
    return s.seatBefore();
}

void drawCap(Canvas& canvas, const SharedState& s, int seat, double x, double y, double scale) {
    if (!asSeat(seat)) return;
    canvas.image("pion", 0, x, y, scale, scale, 0, s.kl[seat], 1);
}

void drawSeatPlate(Canvas& canvas, const SharedState& s, int seat, double x, double y, double maxWidth) {
    if (!asSeat(seat)) return;
    constexpr double kCap = 0.6, kCapWidth = 48, kGap = 14, kPad = 26;
    const FittedLine name = fitTitle(canvas, FontRole::playerName, s.player[seat], maxWidth - kCapWidth - kGap - 2 * kPad);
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
    drawCap(canvas, s, seat, left + kCapWidth / 2, y, kCap);
    const double h = canvas.lineHeight(FontRole::playerName) * name.size;
    canvas.textLine(FontRole::playerName, name.text, left + kCapWidth + kGap, y - h / 2, kPlateName, 1, name.size);
}

}  // namespace tk
