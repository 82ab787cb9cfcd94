#include "screens/info_screen.h"

#include "platform/numbers.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "screens/options_screen.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "text/apply_language.h"

namespace tk {

namespace {

// Seven paragraphs, each on a line of its own; an empty line after the greeting and
// after the goal; the wish of good luck on a line of its own.
constexpr std::string_view kDutchRules =
    "Welkom, leerling-drinkers!\r\n"
    "\r\n"
    "Jullie zijn uitgekozen uit een grote groep drinkers.\r\n"
    "Maar wie van jullie mag zich aan het einde van de dag de TAPKEIZER noemen?\r\n"
    "Er zijn drie soorten opdrachten: drinkopdrachten op de rode kaarten, vragen op de groene kaarten en "
    "gewone opdrachten op de blauwe kaarten.\r\n"
    "Een voltooide opdracht levert 1 muntje op, een verloren opdracht kost 2 muntjes. Wie geen muntjes meer "
    "heeft, krijgt zijn glas bier weer vol.\r\n"
    "Het doel: als eerste je glas leeg drinken. Daar zijn maar 5 slokken voor nodig!\r\n"
    "\r\n"
    "Een groene naam betekent dat die speler aan de beurt is, een blauwe naam dat de opdracht op het scherm "
    "voor die speler is.\r\n"
    "Veel succes!";

constexpr std::string_view kEnglishRules =
    "Welcome, apprentice drinkers!\r\n"
    "\r\n"
    "You have been chosen from a large group of drinkers.\r\n"
    "But which of you will be able to call yourself the TAPKEIZER at the end of the day?\r\n"
    "There are three kinds of tasks: drink tasks on the red cards, questions on the green cards and ordinary "
    "tasks on the blue cards.\r\n"
    "A completed task earns you 1 coin, a lost one costs you 2 coins. Whoever has no coins left gets a full "
    "glass of beer again.\r\n"
    "The goal: be the first to empty your glass. It only takes 5 sips!\r\n"
    "\r\n"
    "A green name means it is that player's turn, a blue name that the task on screen is for that player.\r\n"
    "Good luck!";

}  // namespace

std::string_view rulesText(double taal) {
    if (nearlyEqual(taal, 1)) return kDutchRules;
    if (nearlyEqual(taal, 2)) return kEnglishRules;
    return {};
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
