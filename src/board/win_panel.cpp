#include "board/win_panel.h"

#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr double kTitleRoom = 960;  // the panel is 1120 wide

}  // namespace

void WinPanel::onCreate(World& world) {
    world.create<WinMenuButton>(684, 784);
    world.create<ReplayButton>(1236, 784);
}

void WinPanel::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const auto& s = world.state();
    // A long name is cut with an ellipsis inside the panel's rim.
    const std::string title = fitLine(canvas, FontRole::panelTitle, s.text(TextKey::gefeliciteerd) + " " + s.gewonnen,
                                      kTitleRoom);
    drawText(canvas, FontRole::panelTitle, title, x, y - 280, HAlign::centre, VAlign::middle, colors::white);
    drawText(canvas, FontRole::panelText, s.text(TextKey::gewn), x, y - 50, HAlign::centre, VAlign::middle,
             colors::white, 1, 800);
}

void WinMenuButton::act(World& world) { world.fullRestart(); }

void ReplayButton::act(World& world) { world.fullRestart(); }

std::string ReplayButton::caption(World& world) const { return world.state().text(TextKey::opnieuw); }

}  // namespace tk
