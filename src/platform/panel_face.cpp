/*
 * Draws a panel's own image first, then its title and text in white, each raised above the panel's
 * centre by the layout; only the text is given a wrap width.
 */
#include "platform/panel_face.h"

#include "platform/element.h"
#include "platform/text_layout.h"

namespace tk {

void drawPanelFace(const Element& panel, Canvas& canvas, std::string_view title, std::string_view text,
                   const PanelLayout& layout) {
    panel.drawSelf(canvas);
    drawText(canvas, FontRole::panelTitle, title, panel.x, panel.y - layout.titleRise, HAlign::centre,
             VAlign::middle, colors::white);
    drawText(canvas, FontRole::panelText, text, panel.x, panel.y - layout.textRise, HAlign::centre, VAlign::middle,
             colors::white, 1, layout.wrapWidth);
}

}  // namespace tk
