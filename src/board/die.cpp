#include "board/die.h"

#include <algorithm>
#include <cmath>

#include "board/board_motion.h"
#include "cards/card_panels.h"
#include "board/pawn.h"
#include "board/win_panel.h"
#include "cards/open_card.h"
#include "look/card_show.h"
#include "draw/canvas.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "engine/idle_layers.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "text/language_tables.h"

namespace tk {

void Die::onCreate(World&) {
    frame = 0;
    setCycling(false);
    vast = 0;
}

void Die::setCycling(bool on) {
    cycling = on ? 1 : 0;
    frameSpeed = on ? 1 : 0;
}

void Die::onPress(World&) {
    if (vast == 0 && guard <= 0) setCycling(true);
}

void Die::onRelease(World& world) {
    if (vast != 0 || guard > 0) return;
    // This touch sets off nothing further.
    world.clearInput();
    // Only a card's outcome can be undone, until the next throw.
    UndoButton::withdraw(world);
    // The frame of the throw counts down too, so the next ten frames are guarded.
    guard = kThrowGuard + 1;
    setTimer(kTurnTimer, kTurnDelay);
    Roll = world.rng().intIn(1, 6);
    frame = Roll - 1;
    setCycling(false);
    const int seat = world.state().turnSeat();
    for (auto* pawn : world.each<Pawn>()) {
        if (pawn->seat != seat) continue;
        for (int i = 0; i < Roll; ++i) pawn->stepOnce();
        break;
    }
}

double nextTurn(double beurt, double aantalspelers) {
    int code = 0;
    if (!wholeIn(aantalspelers, 1, 5, code)) return beurt;
    return nearlyEqual(beurt, code + 1) ? 1 : beurt + 1;
}

void Die::update(World&) {
    // A value from a hand-edited file is held to the guard's range.
    guard = std::clamp(guard - 1, 0, kThrowGuard);
}

void Die::onTimer(World& world, int timer) {
    if (timer != kTurnTimer) return;
    auto& s = world.state();
    s.beurt = nextTurn(s.beurt, s.aantalspelers);
    s.beurten += 1;
    // The game is kept at every turn.
    wishToKeepGame(world);
}

void Die::draw(World& world, Canvas& canvas) {
    const int n = imageFrameCount();
    if (n <= 0) return;
    const int f = ((static_cast<int>(std::floor(frame)) % n) + n) % n;
    const std::int64_t now = world.frameCount();
    const auto* look = world.drawState<BoardMotion>();
    // While a card shows the die stands beside it, so the roll stays in sight; before the
    // card comes in, the die lands in its own place.
    const bool besideCard = cardPanelShows(world) && cardShow(world).drawn;
    double px = x, py = y, scale = 1;
    Color wears = tint;
    if (besideCard) {
        px = kBesideCardX;
        py = kBesideCardY;
        scale = 0.78;
    }
    BoardMotion::Tumble tumble;
    if (look) tumble = look->dieTumble(now);
    // A die that waits for a throw wears the colour of the seat in turn, beats gently and
    // has a plate beside it that calls that seat by name.
    const auto& s = world.state();
    const int seat = s.turnSeat();
    const bool waits = vast == 0 && guard <= 0 && !cardPanelShows(world) && seat && (!look || look->dieSettled(now));
    if (waits) {
        const Color c = s.kl[seat];
        // Half-way to white, so the pips stay dark on any seat's colour.
        wears = Color{static_cast<std::uint8_t>((c.r + 255) / 2), static_cast<std::uint8_t>((c.g + 255) / 2),
                      static_cast<std::uint8_t>((c.b + 255) / 2)};
        // As a layer: the die and its ring at their size, beating about the die's middle
        // a step a logic frame (still with reduced motion); the plate stays in the frame.
        if (IdleLayers* idle = world.idleLayers(); idle && idle->plays(*this)) {
            drawSeatPlateText(canvas, s, seat, rollPrompt(s.player[seat], s.taal), kPlateX, kPlateY, kPlateWidth);
            Canvas& layer = idle->open(*this, 1, px, py - tumble.lift);
            layer.circleOutline(px, py, 104 * scale, 10, c, 0.9);
            layer.image(image, f, px, py - tumble.lift, scaleX * scale, scaleY * scale, angle + tumble.angle, wears,
                        std::clamp(alpha, 0.0, 1.0));
            if (!s.reducedMotion())
                for (int t = 0; t < BoardMotion::kPulseFrames; ++t) idle->step({0, BoardMotion::pulse(t)});
            idle->close(static_cast<int>(now % BoardMotion::kPulseFrames));
            return;
        }
        if (!s.reducedMotion()) scale *= BoardMotion::pulse(now);
        canvas.circleOutline(px, py, 104 * scale, 10, c, 0.9);
        drawSeatPlateText(canvas, s, seat, rollPrompt(s.player[seat], s.taal), kPlateX, kPlateY, kPlateWidth);
    }
    canvas.image(image, f, px, py - tumble.lift, scaleX * scale, scaleY * scale, angle + tumble.angle, wears,
                 std::clamp(alpha, 0.0, 1.0));
}

void Die::fields(Archive& a) {
    a("vast", vast);
    a("Roll", Roll);
    a("cycling", cycling);
    a("guard", guard);
}

void settleDieLock(World& world, bool cardShown) {
    const bool shows = cardShown || world.first<WinPanel>() != nullptr;
    for (auto* die : world.each<Die>()) die->followBoard(shows);
}

}  // namespace tk
