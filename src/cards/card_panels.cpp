#include "cards/card_panels.h"

#include "board/die.h"
#include "cards/open_card.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr double kPanelX = 960, kPanelY = 540;
constexpr double kButtonY = 784;
constexpr double kCompletedX = 684, kFailedX = 1236, kGoX = 960;
constexpr double kTitleRise = 280, kTextRise = 50;
constexpr double kTextWrap = 1180;

void lockDie(World& world, int vast) {
    for (auto* die : world.each<Die>()) die->vast = vast;
}

template <typename... Kinds>
void removeAll(World& world) {
    (..., [&] {
        for (auto* e : world.each<Kinds>()) world.remove(*e);
    }());
}

void drawCardFace(Element& panel, Canvas& canvas, const std::string& title, const std::string& text) {
    panel.drawSelf(canvas);
    drawText(canvas, FontRole::panelTitle, title, panel.x, panel.y - kTitleRise, HAlign::centre, VAlign::middle,
             colors::white);
    drawText(canvas, FontRole::panelText, text, panel.x, panel.y - kTextRise, HAlign::centre, VAlign::middle,
             colors::white, 1, kTextWrap);
}

}  // namespace

void WordCardPanel::onCreate(World& world) {
    world.create<CompletedButton>(kCompletedX, kButtonY);
    world.create<FailedButton>(kFailedX, kButtonY);
    auto& s = world.state();
    // Any player in play can be named, the thrower too. With no valid player count
    // there is no one to name.
    if (const int seats = s.seatsInPlay(); seats > 0) plr = s.player[world.rng().intIn(1, seats)];
    lockDie(world, 1);
    // The turn has not passed yet, so beurt is still the thrower.
    if (marksAsked()) s.vraag = s.beurt;
    text = drawCard(deck(), s.taal, plr, world.rng());
}

void WordCardPanel::draw(World& world, Canvas& canvas) {
    drawCardFace(*this, canvas, world.state().text(titleKey()), text);
}

void WordCardPanel::fields(Archive& a) {
    a("plr", plr);
    a(textField(), text);
}

void MinigamePanel::onCreate(World& world) {
    world.create<GoButton>(kGoX, kButtonY);
    lockDie(world, 1);
}

void MinigamePanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawCardFace(*this, canvas, s.text(TextKey::titelminigamekaart), s.text(TextKey::tekstminigamekaart));
}

void OutcomeButton::act(World& world) {
    auto& s = world.state();
    // Five frames after the throw the turn has passed, so the seat before beurt is the
    // thrower's.
    if (const int seat = s.seatBefore()) s.coins[seat] += coinChange();
    s.vraag = 0;
    lockDie(world, 0);
    removeAll<WordCardPanel, OutcomeButton>(world);
}

std::string CompletedButton::caption(World& world) const { return world.state().text(TextKey::voltooid); }

std::string FailedButton::caption(World& world) const { return world.state().text(TextKey::verknald); }

void GoButton::act(World& world) {
    auto& s = world.state();
    s.minigamespeler = s.seatBefore();
    // The switch takes effect at the end of the frame; the board is left tidy first, so
    // it is whole when the minigame comes back to it. A minigame that is not there
    // keeps the game on the board rather than on an empty screen.
    const std::string next = world.rng().intIn(1, 2) == 1 ? "minigame1" : "minigame2";
    if (world.hasScreen(next)) world.goTo(next);
    lockDie(world, 0);
    removeAll<MinigamePanel, GoButton>(world);
}

std::string GoButton::caption(World& world) const { return world.state().text(TextKey::minigamego); }

void openCardPanel(World& world, CardPanelKind kind) {
    switch (kind) {
        case CardPanelKind::doIt: world.create<DoItPanel>(kPanelX, kPanelY); break;
        case CardPanelKind::question: world.create<QuestionPanel>(kPanelX, kPanelY); break;
        case CardPanelKind::drink: world.create<DrinkPanel>(kPanelX, kPanelY); break;
        case CardPanelKind::minigame: world.create<MinigamePanel>(kPanelX, kPanelY); break;
    }
}

void defineCardKinds(World& world) {
    world.defineKind(DoItPanel::kKind, [] { return std::make_unique<DoItPanel>(); });
    world.defineKind(QuestionPanel::kKind, [] { return std::make_unique<QuestionPanel>(); });
    world.defineKind(DrinkPanel::kKind, [] { return std::make_unique<DrinkPanel>(); });
    world.defineKind(MinigamePanel::kKind, [] { return std::make_unique<MinigamePanel>(); });
    world.defineKind(CompletedButton::kKind, [] { return std::make_unique<CompletedButton>(); });
    world.defineKind(FailedButton::kKind, [] { return std::make_unique<FailedButton>(); });
    world.defineKind(GoButton::kKind, [] { return std::make_unique<GoButton>(); });
}

}  // namespace tk
