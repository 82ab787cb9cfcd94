#include "board/win_panel.h"

#include "look/badge.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/achievements.h"
#include "state/shared_state.h"
#include "text/language_tables.h"
#include "text/catalog.h"

namespace tk {

void WinPanel::onCreate(World& world) {
    world.create<WinMenuButton>(684, kResultPanelLayout.buttonY);
    world.create<ReplayButton>(1236, kResultPanelLayout.buttonY);
}

void WinPanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    // A long name shrinks the title to the panel's band, and is cut with an ellipsis only
    // below the smallest size.
    drawPanelFace(*this, canvas, s.text(TextKey::gefeliciteerd) + " " + s.gewonnen, s.text(TextKey::gewn),
                  kResultPanelLayout);
    const int achievement = badge - 1;
    const int seat = asSeat(badgeseat);
    if (achievement < 0 || achievement >= kAchievementCount || !seat) return;
    // The badge on a plate of its own, and beside it who earned what.
    constexpr double kNoteRise = -135, kBadgeScale = 0.5, kNoteRoom = 820;
    const double ny = y - kNoteRise;
    const std::string line = std::string(hallText(HallText::newBadge, s.taal)) + ": " + s.player[seat] + " \u2014 " +
                             std::string(achievementName(achievement, s.taal));
    const std::string fitted = fitLine(canvas, FontRole::note, line, kNoteRoom);
    const double width = canvas.textWidth(FontRole::note, fitted);
    const double badgeW = 160 * kBadgeScale, left = x - (width + badgeW + 20) / 2;
    drawBadge(canvas, achievement, left + badgeW / 2, ny, kBadgeScale, true);
    drawText(canvas, FontRole::note, fitted, left + badgeW + 20, ny, HAlign::left, VAlign::middle,
             Color{255, 214, 102});
}

void WinMenuButton::act(World& world) { world.fullRestart(); }

void ReplayButton::act(World& world) { world.fullRestart(); }

// "Menu" in Dutch and English alike; a language without a catalog shows Dutch.
std::string WinMenuButton::caption(World& world) const { return catalogOr(world.state().taal, 1).winMenu; }

std::string ReplayButton::caption(World& world) const { return world.state().text(TextKey::opnieuw); }

}  // namespace tk
