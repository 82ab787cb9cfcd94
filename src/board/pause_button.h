#pragma once
#include "engine/button.h"

namespace tk {

// The board's menu button, with no caption: its release writes the snapshot and opens
// the pause menu, as the back key does.
class PauseButton final : public Button {
public:
    static constexpr const char* kKind = "menu_ingame";
    PauseButton() { image = "menu_ingame"; layer = 45; }

protected:
    void act(World& world) override;
};

}  // namespace tk
