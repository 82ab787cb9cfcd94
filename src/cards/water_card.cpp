/*
 * Shows a card with one button once the turn count has passed another multiple of twelve.
 * waterRoundDue only compares the counters; openWaterRound records the round in the shared state
 * and creates the card, whose onCreate adds the button and reports the panel open. Pressing the
 * button reports it closed and removes both.
 */
#include "cards/water_card.h"

#include <cmath>

#include "cards/open_card.h"
#include "cues/sound_cues.h"
#include "look/card_show.h"
#include "engine/panel_face.h"
#include "engine/world.h"
#include "state/shared_state.h"
#include "text/language_tables.h"

namespace tk {

namespace {
constexpr double kPanelX = 960, kPanelY = 540;
}  // namespace

void WaterCard::onCreate(World& world) {
    world.create<WaterOkButton>(kPanelX, kCardPanelLayout.buttonY);
    reportPanel(world, true);
}

void WaterCard::draw(World& world, Canvas& canvas) {
    const double taal = world.state().taal;
    // The board dims behind it as behind every card, the players' strip left bright.
    const CardShow show = cardShow(world);
    if (show.drawn) canvas.image("shade", 0, 300, 0, (1920.0 - 300) / 1920, 1, 0, colors::white, 0.42 * show.progress);
    drawShownCard(world, canvas, kPanelX, kPanelY, [&](Canvas& c) {
        drawPanelFace(*this, c, packText(PackText::waterTitle, taal), packText(PackText::waterText, taal), kCardPanelLayout);
    });
}

// Drawn around the panel's centre, not the button's own, so the button shares the card's opening
// movement.
void WaterOkButton::draw(World& world, Canvas& canvas) {
    drawShownCard(world, canvas, kPanelX, kPanelY, [&](Canvas& c) { Button::draw(world, c); });
}

void WaterOkButton::act(World& world) {
    world.cue(Cue::go);
    reportPanel(world, false);
    for (auto* e : world.each<WaterCard>()) world.remove(*e);
    for (auto* e : world.each<WaterOkButton>()) world.remove(*e);
}

std::string WaterOkButton::caption(World& world) const { return packText(PackText::waterOk, world.state().taal); }

FontRole WaterOkButton::captionFont() const { return kCardPanelLayout.captionFont; }

bool waterRoundDue(World& world) {
    const auto& s = world.state();
    // Written as a negated comparison so that a NaN setting counts as off.
    if (!(s.water > 0.5) || !std::isfinite(s.beurten) || !std::isfinite(s.waterrondes)) return false;
    return std::floor(s.beurten / WaterCard::kEveryTurns) > s.waterrondes;
}

void openWaterRound(World& world) {
    auto& s = world.state();
    // Set to the current count, not raised by one, so missed rounds collapse into one card: at
    // turn 37 with 1 recorded, this stores 3.
    s.waterrondes = std::floor(s.beurten / WaterCard::kEveryTurns);
    world.create<WaterCard>(kPanelX, kPanelY);
}

void defineWaterKinds(World& world) { world.defineKinds<WaterCard, WaterOkButton>(); }

}  // namespace tk
