#pragma once
// The set-up screen: how many play, their names and pawn colours, then the board.
#include "screens/screen_parts.h"

namespace tk {

class World;

// controller_settings_game: shows the pickers and arrows of the seats in play, draws the
// title, the player-count label and the names; the back key stores the board design
// only and goes back to the main menu.
class SetupController final : public Element {
public:
    static constexpr const char* kKind = "controller_settings_game";
    SetupController() { layer = 3; }  // the names stand on their fields
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key) override;
    Shape shape() const override { return NoShape{}; }
};

// 2spelers .. 6spelers: sets the player-count code on the press; shows its selected
// frame while the code is its own.
class CountButton final : public Element {
public:
    int code = 1;  // players minus one

    CountButton() { image = "btn_count"; layer = 2; }
    static std::string kindName(int code) { return std::to_string(code + 1) + "spelers"; }
    void onPress(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("code", code); }
};

// start: stores the player count, the six colour indices and the six names, then
// opens the board for a new game.
class StartButton final : public CaptionButton {
public:
    static constexpr const char* kKind = "start";
    StartButton() { image = "btn_start"; captionKey = TextKey::startgame; layer = 2; }

protected:
    void act(World&) override;
};

void buildSetupScreen(World& world);
void defineSetupKinds(World& world);

}  // namespace tk
