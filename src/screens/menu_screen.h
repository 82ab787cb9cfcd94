#pragma once
// The main menu: the screen the program opens on and every other screen leads back to.
#include "screens/screen_parts.h"

namespace tk {

class World;

// controller_menu: runs the start-up routine when it is created, so every entry starts
// the shared state over and reloads the stored set-up; applies the language table in
// every frame; draws the logo.
class MenuController final : public Element {
public:
    static constexpr const char* kKind = "controller_menu";
    void onCreate(World&) override;
    void update(World&) override;
    void onKeyRelease(World&, Key key) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
};

// The wide wooden menu button.
class MenuButton : public CaptionButton {
public:
    MenuButton() { image = "btn_menu"; }
};

// speel_spel: a new game, on the set-up screen. While a saved game waits (`pauze` 1) it
// gives its place to the continue button in its first update, before it is ever drawn,
// and the smaller new game button comes beside it.
class NewGameButton final : public MenuButton {
public:
    static constexpr const char* kKind = "speel_spel";
    int mislukt = 0;  // 1 when it took the place of a continue that could not load: it says so
    NewGameButton() { captionKey = TextKey::newgame; }
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("mislukt", mislukt); }

protected:
    void act(World&) override;
};

// nieuw_spel: a new game while one is saved. It asks first, since the saved game is
// lost once the set-up screen's start is pressed; backing out of the set-up keeps it.
class SavedNewGameButton final : public Button {
public:
    static constexpr const char* kKind = "nieuw_spel";
    SavedNewGameButton() { image = "btn_small"; }

protected:
    void act(World&) override;
    std::string caption(World&) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

// The continue button: clears the saved-game flag in "data.ini", then brings the saved
// game back. Without a snapshot that can be restored the program stays on the main menu
// and new game takes the button's place at once, saying that the game could not load.
class ContinueButton final : public MenuButton {
public:
    static constexpr const char* kKind = "doorgaan";
    ContinueButton() { captionKey = TextKey::doorgaan; }

protected:
    void act(World&) override;
};

// uitleg: the rules.
class InfoButton final : public MenuButton {
public:
    static constexpr const char* kKind = "uitleg";
    InfoButton() { captionKey = TextKey::informatie; }

protected:
    void act(World&) override;
};

// The options button.
class OptionsButton final : public MenuButton {
public:
    static constexpr const char* kKind = "opties";
    OptionsButton() { captionKey = TextKey::setting; }

protected:
    void act(World&) override;
};

// The achievements button: the players' stats and badges.
class AchievementsButton final : public MenuButton {
public:
    static constexpr const char* kKind = "archievements";
    AchievementsButton() { captionKey = TextKey::archievements; }

protected:
    void act(World&) override;
};

// exit: ends the program at once; everything was stored when it changed.
class ExitButton final : public MenuButton {
public:
    static constexpr const char* kKind = "exit";
    ExitButton() { captionKey = TextKey::exitgame; }

protected:
    void act(World&) override;
};

void buildMenuScreen(World& world);
void defineMenuKinds(World& world);

}  // namespace tk
