#pragma once
// The pause menu: Back resumes the game from the snapshot written on the way here,
// Menu abandons it with a full restart once its question is answered with Stop, Save keeps it as the saved game and goes to the
// main menu thirty frames after the last release.
#include <string>

#include "engine/button.h"

namespace tk {

// Draws the panel and the title, and takes the back key, which resumes.
class PauseController final : public Element {
public:
    static constexpr const char* kKind = "controller_ingame_menu";
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key key) override;
    Shape shape() const override { return NoShape{}; }
};

class PauseMenuButton final : public Button {
public:
    static constexpr const char* kKind = "menu_knop";
    PauseMenuButton() { image = "btn_menu"; layer = 5; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

class PauseBackButton final : public Button {
public:
    static constexpr const char* kKind = "terug_knop";
    PauseBackButton() { image = "btn_menu"; layer = 5; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// The pause menu's way to the players screen.
class PlayersButton final : public Button {
public:
    static constexpr const char* kKind = "spelers_knop";
    PlayersButton() { image = "btn_menu"; layer = 5; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

class SaveButton final : public Button {
public:
    static constexpr const char* kKind = "save_game";
    static constexpr int kLeaveTimer = 0;
    static constexpr int kLeaveDelay = 30;
    // How long each write may take to be kept safe before Save counts it as failed: 5 s.
    static constexpr int kKeepWait = 150;
    int tekst = 0;    // 1 while the save message shows
    int mislukt = 0;  // 1 while the message that saving failed shows
    int wacht = 0;    // 1 while Save waits for the snapshot to be kept safe, 2 for the flag
    int gewacht = 0;  // frames waited for the write waited for
    int vlag = 0;     // the storage ticket of the flag's write
    double vorigevlag = 0;  // the flag as it was in the file, put back when its write fails

    SaveButton() { image = "btn_menu"; layer = 5; }
    void update(World& world) override;
    void onTimer(World& world, int timer) override;
    void draw(World& world, Canvas& canvas) override;
    void fields(Archive& a) override {
        a("tekst", tekst);
        a("mislukt", mislukt);
        a("wacht", wacht);
        a("gewacht", gewacht);
        a("vlag", vlag);
        a("vorigevlag", vorigevlag);
    }

protected:
    void act(World& world) override;

private:
    void settle(World& world);
    void fail(World& world);
    std::string caption(World& world) const override;
};

void buildPauseMenu(World& world);
void definePauseMenuKinds(World& world);

}  // namespace tk
