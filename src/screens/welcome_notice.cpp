/*
 * Shows a plate on the menu until its button is used, and remembers that it was. Creating the
 * notice hides the buddy and his bubble; the button records the answer in the running state and
 * the settings file, removes the plate and shows them again.
 */
#include "screens/welcome_notice.h"

#include "extras/buddy.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "text/language_tables.h"

namespace tk {

namespace {
constexpr Color kFill{42, 23, 12}, kRim{214, 168, 74}, kPale{246, 232, 200};
// The text runs from 896 to 1486, left of the button centred at 1700.
constexpr double kTextLeft = WelcomeNotice::kLeft + 36, kTextWidth = 590;
}  // namespace

// Hides only what exists at this moment, so the buddy has to be placed before the notice.
void WelcomeNotice::onCreate(World& world) {
    for (auto* e : world.each<Buddy>()) e->visible = false;
    for (auto* e : world.each<SpeechBubble>()) e->visible = false;
}

void WelcomeNotice::draw(World& world, Canvas& canvas) {
    const double taal = world.state().taal;
    drawRoundedPlate(canvas, Box{kLeft, kTop, kRight, kBottom}, 26, 6, kFill, kRim);
    drawText(canvas, FontRole::smallButton, packText(PackText::welkomTitle, taal), kTextLeft, kTop + 34, HAlign::left,
             VAlign::middle, colors::white);
    drawText(canvas, FontRole::note, packText(PackText::welkomText, taal), kTextLeft, kTop + 62, HAlign::left, VAlign::top,
             kPale, 1, kTextWidth);
}

// The plate takes the touches on it, so nothing under it (the buddy) reacts.
Shape WelcomeNotice::shape() const { return Box{kLeft, kTop, kRight, kBottom}; }

void WelcomeOkButton::act(World& world) {
    auto& s = world.state();
    // The state keeps the notice from being placed again in this run, the file at later starts.
    s.welkom = 1;
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber("settings", "welkom", 1);
    file.close();
    for (auto* e : world.each<WelcomeNotice>()) world.remove(*e);
    for (auto* e : world.each<Buddy>()) e->visible = true;
    for (auto* e : world.each<SpeechBubble>()) e->visible = true;
    world.remove(*this);
}

std::string WelcomeOkButton::caption(World& world) const { return packText(PackText::welkomOk, world.state().taal); }

void placeWelcomeNotice(World& world) {
    if (world.state().welkom > 0.5) return;
    // The position has no effect here: drawing and shape both use the fixed box.
    world.create<WelcomeNotice>(0, 0);
    world.create<WelcomeOkButton>(WelcomeOkButton::kX, WelcomeOkButton::kY);
}

void defineWelcomeKinds(World& world) { world.defineKinds<WelcomeNotice, WelcomeOkButton>(); }

}  // namespace tk
