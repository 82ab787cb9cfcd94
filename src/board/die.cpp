#include "board/die.h"

#include <algorithm>
#include <cmath>

#include "board/board_look.h"
#include "board/pawn.h"
#include "cards/open_card.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "state/shared_state.h"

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
}

void Die::draw(World& world, Canvas& canvas) {
    const int n = imageFrameCount();
    if (n <= 0) return;
    const int f = ((static_cast<int>(std::floor(frame)) % n) + n) % n;
    // While a card is open the die stands beside it, so the roll stays in sight.
    const bool cardOpen = cardPanelShows(world);
    double px = x, py = y, scale = 1;
    if (cardOpen) {
        px = kBesideCardX;
        py = kBesideCardY;
        scale = 0.78;
    }
    BoardLook::Tumble tumble;
    if (const auto* look = world.drawState<BoardLook>()) tumble = look->dieTumble(world.frameCount());
    canvas.image(image, f, px, py - tumble.lift, scaleX * scale, scaleY * scale, angle + tumble.angle, tint,
                 std::clamp(alpha, 0.0, 1.0));
}

void Die::fields(Archive& a) {
    a("vast", vast);
    a("Roll", Roll);
    a("cycling", cycling);
    a("guard", guard);
}

}  // namespace tk
