#pragma once
// The face of a panel in the middle of the screen: its image, a title above and a text
// below the centre, and a row of buttons along the bottom. Card panels and the result
// and win panels share the layout and differ in their wrap width and button font.
#include <string_view>

#include "draw/canvas.h"

namespace tk {

class Element;

struct PanelLayout {
    double titleRise = 280;  // the title's centre above the panel's
    double textRise = 50;    // the text's centre above the panel's
    double wrapWidth = 800;
    double buttonY = 784;    // the button row, in layout pixels
    FontRole captionFont = FontRole::button;
    double titleRoom = 0;    // the title shrinks to fit this width (0: never)
};

// A plate with round corners and a rim, filled from bands of the canvas's thick lines.
void drawRoundedPlate(Canvas& canvas, const Box& box, double radius, double rimWidth, Color fill, Color rim);

void drawPanelFace(const Element& panel, Canvas& canvas, std::string_view title, std::string_view text,
                   const PanelLayout& layout);

}  // namespace tk

namespace tk {

// Cards wrap their text wide and caption their buttons in the button font; the
// minigame results and the win panel wrap narrower and use the small-button font.
inline constexpr PanelLayout kCardPanelLayout{280, 50, 1180, 784, FontRole::button, 860};
inline constexpr PanelLayout kResultPanelLayout{280, 50, 800, 784, FontRole::smallButton, 880};

}  // namespace tk
