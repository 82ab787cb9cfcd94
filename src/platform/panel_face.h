#pragma once
// The face of a panel in the middle of the screen: its image, a title above and a text
// below the centre, and a row of buttons along the bottom. Card panels and the result
// and win panels share the layout and differ in their wrap width and button font.
#include <string_view>

#include "platform/canvas.h"

namespace tk {

class Element;

struct PanelLayout {
    double titleRise = 280;  // the title's centre above the panel's
    double textRise = 50;    // the text's centre above the panel's
    double wrapWidth = 800;
    double buttonY = 784;    // the button row, in layout pixels
    FontRole captionFont = FontRole::button;
};

void drawPanelFace(const Element& panel, Canvas& canvas, std::string_view title, std::string_view text,
                   const PanelLayout& layout);

}  // namespace tk

namespace tk {

// Cards wrap their text wide and caption their buttons in the button font; the
// minigame results and the win panel wrap narrower and use the small-button font.
inline constexpr PanelLayout kCardPanelLayout{280, 50, 1180, 784, FontRole::button};
inline constexpr PanelLayout kResultPanelLayout{280, 50, 800, 784, FontRole::smallButton};

}  // namespace tk
