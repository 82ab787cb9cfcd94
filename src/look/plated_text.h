#pragma once
// A line of text on a plate of its own, so that its colour reads on any picture behind
// it (a backdrop's coaster, a light patch of a photo): a dark plate under a light
// colour, a pale one under a dark colour, with a brass rim.
#include <string_view>

#include "draw/canvas.h"
#include "typeset/text_layout.h"

namespace tk {

// One line anchored at (x, y) as drawText anchors it, vertically centred on y; the plate
// reaches padX and padY beyond the line's box, far enough that its round corners
// leave the box whole.
void drawPlatedText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign align,
                    Color color, double padX = 24, double padY = 10, double size = 1);
// A text wrapped at a width, its lines centred on (x, y), all on one plate.
void drawPlatedLines(Canvas& canvas, FontRole role, std::string_view text, double x, double y, double wrapWidth,
                     Color color, double padX = 24, double padY = 10);

}  // namespace tk
