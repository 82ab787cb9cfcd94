/*
 * Shows a press and draws the button: frame 1 selects the pressed face and lowers the caption 4
 * pixels with it, until a release sets frame back to 0.
 */
#include "engine/button.h"

#include "typeset/text_layout.h"
#include "engine/world.h"

namespace tk {

void Button::onPress(World& world) {
    frame = 1;
    if (const auto press = world.engineCues().press) world.cue(*press);
}

void Button::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const std::string text = caption(world);
    // The caption sinks with the pressed face.
    if (!text.empty())
        drawText(canvas, captionFont(), text, x, y + (frame >= 1 ? 4 : 0), HAlign::centre, VAlign::middle,
                 colors::white, alpha);
}

}  // namespace tk
