#pragma once
// What the menu screens share: the backdrop picker, a button with a caption from the
// language tables, the title at the top of the screen, the back and page buttons' captions.
#include "engine/button.h"
#include "state/text_keys.h"

namespace tk {

// background_controller: picks one of the three menu backdrops at random each time a
// screen that carries it is entered, and shows it on the rearmost picture layer.
class BackdropPicker final : public Element {
public:
    static constexpr const char* kKind = "background_controller";
    void onCreate(World&) override;
    Shape shape() const override { return NoShape{}; }
};

// A button whose caption is a text key, read when it is drawn.
class CaptionButton : public Button {
public:
    TextKey captionKey = TextKey::newgame;

protected:
    std::string caption(World& world) const override;
};

// Where a screen's title stands: centred at the top.
inline constexpr double kTitleY = 78;
void drawScreenTitle(Canvas& canvas, std::string_view title);

// A message in the message font on a plate of its own, so that its colour reads on any
// backdrop: a dark plate under a light colour, a pale one under a dark colour.
// A wrap width above 0 breaks it into lines centred on (x, y).
void drawPlatedMessage(Canvas& canvas, std::string_view text, double x, double y, Color color, double wrapWidth = 0);

// Where the back buttons stand, bottom left.
inline constexpr double kBackButtonX = 240, kBackButtonY = 1000;
// The caption of a back button, right of its arrow.
void drawBackCaption(const Button& button, Canvas& canvas, std::string_view caption);
// The caption of a page button: "1 / 2" (page counted from 0) and an arrow to the next.
void drawPageCaption(const Button& button, Canvas& canvas, int page, int pages);

}  // namespace tk
