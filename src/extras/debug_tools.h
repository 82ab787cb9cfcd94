#pragma once
// The developer tools: the overlay of every element's image and collision box with a
// status line, while `debug` is 1; keys to jump to a minigame, to build the current
// screen afresh and to switch the overlay; and the cheat button, whose prompt switches
// it too. They stand on the screens of the screen map that list them, never on the
// set-up screen, where players type names.
#include <string>

#include "engine/button.h"

namespace tk {

class DebugController final : public Element {
public:
    static constexpr const char* kKind = "debug_controller";
    DebugController() { layer = 100; }
    void onKeyRelease(World&, Key key) override;
    void draw(World&, Canvas&) override;
    void drawOverlay(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
};

// The code the cheat prompt takes, exactly as typed: a playful switch, not a secret.
inline constexpr const char* kCheatCode = "plonk";
inline constexpr const char* kCheatCaption = "Cheat: ";

class CheatButton final : public Element {
public:
    static constexpr const char* kKind = "cheat";
    int msg = 0;  // the identifier of the last prompt it opened, 0 before the first

    CheatButton() { image = "cheat"; layer = 50; }
    void onRelease(World&) override;
    void onPromptAnswer(World&, const PromptAnswer& answer) override;
    void fields(Archive& a) override { a("msg", msg); }
};

// 0 becomes 1 and anything else 0.
void toggleDebug(World& world);

void defineDebugKinds(World& world);

}  // namespace tk
