#include "screens/info_screen.h"

#include "platform/numbers.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "screens/options_screen.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "text/catalog.h"

namespace tk {

std::string_view rulesText(double taal) {
    const Catalog* c = catalogFor(taal);
    return c ? std::string_view(c->rules) : std::string_view{};
}

void InfoController::update(World& world) { applyCurrentLanguage(world.state()); }

void InfoController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawScreenTitle(canvas, s.text(TextKey::titelinfo));
    // The board behind the rules: a little wider than the widest line, a little taller
    // than all of them, clear of the title.
    canvas.image("info_panel", 0, kRulesX, kRulesY, 1.025, 0.9, 0, colors::white, 1);
    drawText(canvas, FontRole::message, rulesText(s.taal), kRulesX, kRulesY, HAlign::centre, VAlign::middle,
             colors::white, 1, kRulesWidth);
}

void InfoController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) world.goTo(screens::kMenu);
}

void InfoBackButton::act(World& world) { world.goTo(screens::kMenu); }

void InfoBackButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, caption(world)); }

void buildInfoScreen(World& world) {
    world.create<InfoController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<InfoBackButton>(kBackButtonX, kBackButtonY);
}

void defineInfoKinds(World& world) { world.defineKinds<InfoController, InfoBackButton>(); }

}  // namespace tk
