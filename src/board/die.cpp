#include "board/die.h"

#include "board/pawn.h"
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
    if (vast == 0) setCycling(true);
}

void Die::onRelease(World& world) {
    if (vast != 0) return;
    // This touch sets off nothing further.
    world.clearInput();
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

void Die::onTimer(World& world, int timer) {
    if (timer != kTurnTimer) return;
    auto& s = world.state();
    s.beurt = nextTurn(s.beurt, s.aantalspelers);
}

void Die::fields(Archive& a) {
    a("vast", vast);
    a("Roll", Roll);
    a("cycling", cycling);
}

}  // namespace tk
