#include "minigames/minigame_visit.h"

#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {
constexpr double kBackButtonY = 784;
constexpr double kTitleRise = 280, kTextRise = 50;
constexpr double kTextWrap = 800;
}  // namespace

void ResultPanel::onCreate(World& world) {
    auto& s = world.state();
    if (won()) s.volmin = 1;
    else s.vermin = 1;
    world.create<BackToBoardButton>(x, kBackButtonY);
}

void ResultPanel::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const auto& s = world.state();
    drawText(canvas, FontRole::panelTitle, s.text(won() ? TextKey::gewonnenminigame : TextKey::verlorenminigame), x,
             y - kTitleRise, HAlign::centre, VAlign::middle, colors::white);
    drawText(canvas, FontRole::panelText, s.text(messageKey()), x, y - kTextRise, HAlign::centre, VAlign::middle,
             colors::white, 1, kTextWrap);
}

void ExplainedBackdrop::draw(World& world, Canvas& canvas) {
    constexpr double kTitleX = 960, kTitleY = 80, kExplanationWrap = 1500;
    drawSelf(canvas);
    const auto& s = world.state();
    drawText(canvas, FontRole::screenTitle, s.text(titleKey()), kTitleX, kTitleY, HAlign::centre, VAlign::middle,
             colors::white);
    if (info == 1)
        drawText(canvas, FontRole::panelText, s.text(explanationKey()), x, y - kTextRise, HAlign::centre,
                 VAlign::middle, colors::white, 1, kExplanationWrap);
}

void BackToBoardButton::act(World& world) {
    auto& s = world.state();
    s.scr = 25;
    s.winminigame2 = 0;
    // A win and a loss in one visit leave two panels, each with its button; one tap
    // closes them all.
    for (auto* e : world.each<ResultPanel>()) world.remove(*e);
    for (auto* e : world.each<BackToBoardButton>()) world.remove(*e);
    // The touch ends here: the glass under the button must not take it as a pick now
    // that the pick has been cleared.
    world.clearInput();
    world.goTo("bordspel");
}

std::string BackToBoardButton::caption(World& world) const { return world.state().text(TextKey::teruggame); }

void defineVisitKinds(World& world) {
    world.defineKind(LineWonPanel::kKind, [] { return std::make_unique<LineWonPanel>(); });
    world.defineKind(LineLostPanel::kKind, [] { return std::make_unique<LineLostPanel>(); });
    world.defineKind(BeerWonPanel::kKind, [] { return std::make_unique<BeerWonPanel>(); });
    world.defineKind(BeerLostPanel::kKind, [] { return std::make_unique<BeerLostPanel>(); });
    world.defineKind(BackToBoardButton::kKind, [] { return std::make_unique<BackToBoardButton>(); });
}

}  // namespace tk
