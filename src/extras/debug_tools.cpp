/*
 * Draws debugging aids over the running game and lets a key or a typed code switch them. Both ways
 * end in toggleDebug, which flips the debug number in the shared state; the two draw methods read
 * it afresh at every call. The cheat button works in two steps: a release opens a prompt and keeps
 * its identifier, and the answer is matched against that later.
 */
#include "extras/debug_tools.h"

#include <cmath>
#include <string>

#include "draw/assets.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "state/shared_state.h"

namespace tk {

namespace {
constexpr double kOutlineAlpha = 0.6;
constexpr double kOutlineThickness = 2;

// Halves round away from zero, so 2.5 is passed on as 3; NaN and infinities reach formatNumber
// unchanged.
std::string wholeNumber(double v) { return formatNumber(std::isfinite(v) ? std::round(v) : v); }
}  // namespace

void toggleDebug(World& world) {
    auto& debug = world.state().debug;
    debug = nearlyEqual(debug, 0) ? 1 : 0;
}

void DebugController::onKeyRelease(World& world, Key key) {
    switch (key) {
        case Key::kp5: world.goTo(screens::kWhereIsMyBeer); break;
        case Key::kp1: world.rebuildCurrentScreen(); break;
        case Key::shift: toggleDebug(world); break;
        default: break;
    }
}

void DebugController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    if (!nearlyEqual(s.debug, 1)) return;
    const std::string status = "Global aantalplayers: " + wholeNumber(s.aantalspelers) + "#Beurt: " +
                               wholeNumber(s.beurt) + "Room persistant: " + (world.currentKept() ? "1" : "0");
    drawText(canvas, FontRole::message, status, 960, 540, HAlign::centre, VAlign::middle, colors::red);
}

void DebugController::drawOverlay(World& world, Canvas& canvas) {
    if (!nearlyEqual(world.state().debug, 1)) return;
    // Every element, hidden ones and this one included: its own image, untinted and
    // opaque, then its collision box in a hue of its own.
    for (Element* e : world.live()) {
        if (!e->image.empty()) {
            const int n = e->imageFrameCount();
            if (n > 0) {
                int f = static_cast<int>(std::floor(e->frame));
                // In C++ % keeps the sign of its left side, hence the added n: with 4 images,
                // frame -1 gives 3 and frame 9 gives 1.
                f = ((f % n) + n) % n;
                canvas.image(e->image, f, e->x, e->y, e->scaleX, e->scaleY, e->angle, colors::white, 1);
            }
        }
        const Shape shape = e->shape();
        if (std::holds_alternative<NoShape>(shape)) continue;
        // Consecutive ids lie 25.6 apart in hue: id 3 gives 76.8.
        canvas.rectOutline(boundsOf(shape), kOutlineThickness, fromHsv(256.0 * e->id / 10.0, 255, 255), kOutlineAlpha);
    }
}

void CheatButton::onRelease(World& world) { msg = world.prompt(kCheatCaption, ""); }

void CheatButton::onPromptAnswer(World& world, const PromptAnswer& answer) {
    // A cancelled prompt changes nothing, even with the right text in it.
    if (answer.id != msg || !answer.accepted || answer.text != kCheatCode) return;
    toggleDebug(world);
}

void defineDebugKinds(World& world) { world.defineKinds<DebugController, CheatButton>(); }

}  // namespace tk
