#include "extras/buddy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/numbers.h"
#include "engine/random.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "engine/idle_layers.h"
#include "state/shared_state.h"
#include "text/catalog.h"

namespace tk {

int buddyDelay(Random& rng, int most) {
    return std::max(1, static_cast<int>(std::lround(rng.realBelow(static_cast<double>(most)))));
}

void buddytalk(SpeechBubble& bubble, double taal, Random& rng) {
    // A tip and two jokes, the same three in every language.
    const Catalog* c = catalogFor(taal);
    if (!c || c->buddy.empty()) return;
    bubble.tkst = c->buddy[static_cast<std::size_t>(rng.intIn(0, static_cast<int>(c->buddy.size()) - 1))];
}

void Buddy::onCreate(World& world) {
    frame = 0;
    setTimer(kWinkTimer, buddyDelay(world.rng(), kMaxWait));
}

void Buddy::onTimer(World& world, int timer) {
    if (timer == kWinkTimer) {
        image = "buddy_knippoog";
        frame = 0;
        setTimer(kReturnTimer, kWinkFrames);
    } else if (timer == kReturnTimer) {
        image = "buddy";
        frame = 0;
        setTimer(kWinkTimer, buddyDelay(world.rng(), kMaxWait));
    }
}

void Buddy::draw(World& world, Canvas& canvas) {
    const bool calm = world.state().reducedMotion();
    // As a layer: its strip (the bob, or the wink) plays on its own, a picture a logic
    // frame, from the picture it shows now; with reduced motion its first picture, still.
    IdleLayers* idle = world.idleLayers();
    const int n = calm ? 1 : imageFrameCount();
    if (idle && idle->plays(*this) && n > 0 && (calm || frameSpeed == 1)) {
        static const std::string still = "buddy";
        const std::string& strip = calm ? still : image;
        Canvas& pictures = idle->open(*this, n, x, y);
        for (int k = 0; k < n; ++k) pictures.image(strip, k, x, y, scaleX, scaleY, angle, tint, std::clamp(alpha, 0.0, 1.0));
        if (!calm)
            for (int k = 0; k < n; ++k) idle->step({k});
        idle->close(calm ? 0 : static_cast<int>(std::floor(frame)));
        return;
    }
    if (!calm) {
        drawSelf(canvas);
        return;
    }
    canvas.image("buddy", 0, x, y, scaleX, scaleY, angle, tint, alpha);
}

void SpeechBubble::onCreate(World& world) {
    setTimer(kLineTimer, buddyDelay(world.rng(), kMaxWait));
    buddytalk(*this, world.state().taal, world.rng());
    // A hand-edited language has no list: the bubble starts with a Dutch line rather
    // than empty, and keeps it until a language with lines is chosen.
    if (tkst.empty()) buddytalk(*this, 1, world.rng());
}

void SpeechBubble::onTimer(World& world, int timer) {
    if (timer != kLineTimer) return;
    setTimer(kLineTimer, buddyDelay(world.rng(), kMaxWait));
    buddytalk(*this, world.state().taal, world.rng());
}

void SpeechBubble::draw(World& world, Canvas& canvas) {
    // Its tail reaches over the buddy's box: where the buddy plays as a layer, the
    // bubble is a still layer over it, so it stays in front.
    IdleLayers* idle = world.idleLayers();
    const bool layered = idle && idle->plays(*this);
    Canvas& c = layered ? idle->open(*this, 1, x, y) : canvas;
    drawSelf(c);
    drawText(c, FontRole::message, tkst, x, y, HAlign::centre, VAlign::middle, colors::darkGrey, 1, kWrap);
    if (layered) idle->close(0);
}

void placeBuddy(World& world, double x, double y, double bx, double by, double scale) {
    auto* buddy = world.create<Buddy>(x, y);
    buddy->scaleX = buddy->scaleY = scale;
    // The bubble's tail points right, to the buddy; it is turned round when the buddy
    // stands to its left.
    auto* bubble = world.create<SpeechBubble>(bx, by);
    bubble->scaleX = (bx > x ? -1 : 1) * SpeechBubble::kStretch;
}

void defineBuddyKinds(World& world) { world.defineKinds<Buddy, SpeechBubble>(); }

}  // namespace tk
