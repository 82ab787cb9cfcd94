#pragma once
// The notice of the first start: on the main menu, until it is taken note of once, a
// plate says that the game is for adults of drinking age, to drink in moderation and
// that any drink in the glass will do. Its button stores [settings] welkom = 1, and the
// notice never shows again. It stands where the buddy talks, clear of every button.
#include "engine/button.h"
#include "engine/element.h"

namespace tk {

class World;

// welkom: the plate with its title and text.
class WelcomeNotice final : public Element {
public:
    static constexpr const char* kKind = "welkom";
    // The plate's box: under the menu's buttons, right of the small new game button
    // that a saved game brings, over the buddy and his bubble.
    static constexpr double kLeft = 860, kTop = 802, kRight = 1904, kBottom = 1074;
    WelcomeNotice() { layer = 40; }
    // The buddy and his bubble wait under the plate, hidden, so nothing moves under it.
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override;
};

// welkom_ok: stores that the notice was seen and takes it away.
class WelcomeOkButton final : public Button {
public:
    static constexpr const char* kKind = "welkom_ok";
    static constexpr double kX = 1700, kY = 1000;
    WelcomeOkButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World&) override;
    std::string caption(World&) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

// Places the notice when it has not been seen yet ([settings] welkom is not 1).
void placeWelcomeNotice(World& world);
void defineWelcomeKinds(World& world);

}  // namespace tk
