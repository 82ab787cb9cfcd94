#include "minigames/minigame_visit.h"

#include <algorithm>

#include "look/plated_text.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "typeset/text_layout.h"
#include "state/screen_names.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

void ResultPanel::onCreate(World& world) {
    auto& s = world.state();
    if (row_.won) s.volmin = 1;
    else s.vermin = 1;
    tallyMinigameResult(s.tally, asSeat(s.minigamespeler), world.screenName(), row_.won, s.scr);
    world.create<BackToBoardButton>(x, kResultPanelLayout.buttonY);
}

void ResultPanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawPanelFace(*this, canvas, s.text(row_.won ? TextKey::gewonnenminigame : TextKey::verlorenminigame),
                  s.text(row_.message), kResultPanelLayout);
    // Where no glass picked stands beside it, the panel shows the one picked: full on a
    // win, empty on a loss (the full one stays hidden then, under the panel).
    if (row_.showsGlass && glassBeside == 0)
        canvas.image("beer", row_.won ? 2 : 1, x, kPanelGlassY, kPanelGlassScale, kPanelGlassScale, 0, colors::white,
                     1);
}

void ExplainedBackdrop::onCreate(World& world) { world.setBackground(0, image, x, y); }

void ExplainedBackdrop::draw(World& world, Canvas& canvas) {
    // The explanation's plate keeps left of walk the line's finish house (its left edge at
    // 1628), in every language.
    constexpr double kTitleX = 960, kTitleY = 80, kExplanationRise = 50, kExplanationWrap = 1240;
    const auto& s = world.state();
    // On a plate of its own, over the stars and lamps of the picture.
    drawPlatedText(canvas, FontRole::screenTitle, titleText(world), kTitleX, kTitleY, HAlign::centre, colors::white,
                   28, 6);
    // Whose game it is, under the title.
    constexpr double kPlateY = 172, kPlateWidth = 760;
    if (namesPlayer()) drawSeatPlate(canvas, s, asSeat(s.minigamespeler), kTitleX, kPlateY, kPlateWidth);
    if (info != 1) return;
    drawUnderExplanation(world, canvas);
    // A calm plate under the explanation, over the busy picture behind it.
    const std::string& text = explanationText(world);
    const auto& lines = wrappedLines(canvas, FontRole::panelText, text, kExplanationWrap);
    double widest = 0;
    for (const auto& l : lines) widest = std::max(widest, canvas.textWidth(FontRole::panelText, l));
    const double height = canvas.lineHeight(FontRole::panelText) * static_cast<double>(lines.size()) + 56;
    const double cy = y - kExplanationRise, half = widest / 2 + 44;
    if (!text.empty())
        drawRoundedPlate(canvas, Box{x - half, cy - height / 2, x + half, cy + height / 2}, 28, 6, Color{40, 22, 10},
                         Color{214, 160, 60});
    drawText(canvas, FontRole::panelText, text, x, cy, HAlign::centre, VAlign::middle, colors::white, 1,
             kExplanationWrap);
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
