/*
 * Draws the pieces that menu screens have in common and picks their backdrop. The back and page
 * caption helpers draw the button first and the text over it, so their caller needs no drawSelf of
 * its own.
 */
#include "screens/screen_parts.h"

#include <cstdio>

#include "look/plated_text.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

void BackdropPicker::onCreate(World& world) {
    world.setBackground(0, "backdrop_menu" + std::to_string(world.rng().intIn(1, 3)));
}

std::string CaptionButton::caption(World& world) const { return world.state().text(captionKey); }

void drawScreenTitle(Canvas& canvas, std::string_view title) {
    // A dark shadow under the white title keeps it readable on every backdrop.
    drawText(canvas, FontRole::screenTitle, title, 964, kTitleY + 5, HAlign::centre, VAlign::middle, Color{40, 22, 10},
             0.7);
    // Drawn second: the shadow lies 4 to the right and 5 lower, and would cover part of the title
    // if it came last.
    drawText(canvas, FontRole::screenTitle, title, 960, kTitleY, HAlign::centre, VAlign::middle, colors::white);
}

void drawPlatedMessage(Canvas& canvas, std::string_view text, double x, double y, Color color, double wrapWidth) {
    // Without a wrap width the text stays one line centred on x, however wide it runs.
    if (wrapWidth > 0) drawPlatedLines(canvas, FontRole::message, text, x, y, wrapWidth, color, 28, 12);
    else drawPlatedText(canvas, FontRole::message, text, x, y, HAlign::centre, color, 28, 12);
}

void drawBackCaption(const Button& button, Canvas& canvas, std::string_view caption) {
    button.drawSelf(canvas);
    // From frame 1 on the caption sinks by 4: for a button at y 1000 it moves from 1003 to 1007.
    drawText(canvas, FontRole::button, caption, button.x + 30, button.y + (button.frame >= 1 ? 4 : 0) + 3,
             HAlign::centre, VAlign::middle, colors::white);
}

void drawPageCaption(const Button& button, Canvas& canvas, int page, int pages) {
    button.drawSelf(canvas);
    const double dy = button.frame >= 1 ? 4 : 0;
    char caption[32];
    // Two ints of at most 11 characters, the 3 between them and the closing zero need 25, so
    // nothing is cut off.
    std::snprintf(caption, sizeof caption, "%d / %d", page + 1, pages);
    drawText(canvas, FontRole::smallButton, caption, button.x - 40, button.y + dy + 3, HAlign::centre, VAlign::middle,
             colors::white);
    canvas.image("arrow_right", 0, button.x + 110, button.y + dy, 0.8, 0.8, 0, colors::white, 1);
}

}  // namespace tk
