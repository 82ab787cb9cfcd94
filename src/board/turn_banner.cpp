/*
 * Fades a banner in, holds it and fades it out: update steps the opacity value each frame, the
 * hold timer or a touch turns the direction, and draw clamps the result.
 */
#include "board/turn_banner.h"

#include <algorithm>

#include "draw/canvas.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

void TurnBanner::update(World& world) {
    if (nearlyEqual(value, 1)) {
        value = 1;
        setTimer(kHoldTimer, 25);
    }
    // Uncapped, the value climbs to about 3.5 during the 25-frame hold, so the way back down to 1
    // keeps the banner whole about as long again.
    value += fading == 1 ? -0.1 : 0.1;
    // Below zero counts too: a touch before the first step gives -0.1.
    if (fading == 1 && (nearlyEqual(value, 0) || value < 0)) world.remove(*this);
}

void TurnBanner::onTimer(World&, int timer) {
    if (timer == kHoldTimer) fading = 1;
}

void TurnBanner::draw(World& world, Canvas& canvas) {
    // With reduced motion the banner does not fade: it shows whole until it starts to go.
    const double shown = world.state().reducedMotion() ? (fading == 1 ? 0.0 : 1.0) : std::clamp(value, 0.0, 1.0);
    if (world.state().reducedMotion() && shown <= 0) return;
    canvas.image(image, 0, x, y, scaleX, scaleY, 0, tint, shown);
    const auto& s = world.state();
    const int seat = s.turnSeat();
    if (seat) drawFittedTitle(canvas, FontRole::playerName, s.player[seat], x, y, kNameRoom, colors::black);
}

}  // namespace tk
