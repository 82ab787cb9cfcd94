#include "minigames/minigame_visit.h"

#include "platform/text_layout.h"
#include "screens/screen_names.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

void ResultPanel::onCreate(World& world) {
    auto& s = world.state();
    if (row_.won) s.volmin = 1;
    else s.vermin = 1;
    world.create<BackToBoardButton>(x, kResultPanelLayout.buttonY);
}

void ResultPanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawPanelFace(*this, canvas, s.text(row_.won ? TextKey::gewonnenminigame : TextKey::verlorenminigame),
                  s.text(row_.message), kResultPanelLayout);
}

void ExplainedBackdrop::draw(World& world, Canvas& canvas) {
    constexpr double kTitleX = 960, kTitleY = 80, kExplanationRise = 50, kExplanationWrap = 1500;
    drawSelf(canvas);
    const auto& s = world.state();
    drawText(canvas, FontRole::screenTitle, s.text(titleKey()), kTitleX, kTitleY, HAlign::centre, VAlign::middle,
             colors::white);
    if (info == 1)
        drawText(canvas, FontRole::panelText, s.text(explanationKey()), x, y - kExplanationRise, HAlign::centre,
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
    world.goTo(screens::kBoard);
}

std::string BackToBoardButton::caption(World& world) const { return world.state().text(TextKey::teruggame); }

void defineVisitKinds(World& world) {
    for (const auto& row : kResultPanels)
        world.defineKind(row.kind, [&row] { return std::make_unique<ResultPanel>(row); });
    world.defineKind<BackToBoardButton>();
}

}  // namespace tk
