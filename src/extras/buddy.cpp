#include "extras/buddy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

// A tip and two jokes, the same three in both languages.
constexpr std::array<const char*, 3> kDutchLines = {
    "Tip: zet er een echt, vol glas bier naast en drink mee met je glas in het spel. Proost!",
    "Hoe zie je dat een man aan de toekomst denkt? Hij koopt twee kratten bier in plaats van één.",
    "Wat heb jij gemeen met een flesje bier? Allebei leeg vanaf de nek! Hahaha!",
};
constexpr std::array<const char*, 3> kEnglishLines = {
    "Tip: put a real, full glass of beer next to you and drink along with your glass in the game. Cheers!",
    "How can you tell a man thinks about the future? He buys two crates of beer instead of one.",
    "What do you and a bottle of beer have in common? Both empty from the neck up! Hahaha!",
};

}  // namespace

int buddyDelay(Random& rng, int most) {
    return std::max(1, static_cast<int>(std::lround(rng.realBelow(static_cast<double>(most)))));
}

void buddytalk(SpeechBubble& bubble, double taal, Random& rng) {
    const auto* lines = nearlyEqual(taal, 1) ? &kDutchLines : nearlyEqual(taal, 2) ? &kEnglishLines : nullptr;
    if (!lines) return;
    bubble.tkst = (*lines)[static_cast<std::size_t>(rng.intIn(0, static_cast<int>(lines->size()) - 1))];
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

void SpeechBubble::draw(World&, Canvas& canvas) {
    drawSelf(canvas);
    drawText(canvas, FontRole::message, tkst, x, y, HAlign::centre, VAlign::middle, colors::darkGrey, 1, kWrap);
}

void placeBuddy(World& world, double x, double y, double bx, double by, double scale) {
    auto* buddy = world.create<Buddy>(x, y);
    buddy->scaleX = buddy->scaleY = scale;
    // The bubble's tail points down and to the left; it is turned round when the buddy
    // stands to its right.
    auto* bubble = world.create<SpeechBubble>(bx, by);
    if (bx < x) bubble->scaleX = -1;
}

void defineBuddyKinds(World& world) { world.defineKinds<Buddy, SpeechBubble>(); }

}  // namespace tk
