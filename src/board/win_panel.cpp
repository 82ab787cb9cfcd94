#include "board/win_panel.h"

#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/shared_state.h"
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
}

void WinMenuButton::act(World& world) { world.fullRestart(); }

void ReplayButton::act(World& world) { world.fullRestart(); }

// "Menu" in Dutch and English alike; a language without a catalog shows Dutch.
std::string WinMenuButton::caption(World& world) const { return catalogOr(world.state().taal, 1).winMenu; }

std::string ReplayButton::caption(World& world) const { return world.state().text(TextKey::opnieuw); }

}  // namespace tk
