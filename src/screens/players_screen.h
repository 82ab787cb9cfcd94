#pragma once
// The players screen, from the pause menu: players come and go during a game. Each
// seat in play has its name (a tap renames it through the text prompt) and a button
// `speler_weg` that asks first and then lets the player leave, down to two; `speler_erbij`
// adds a player, up to six, after the last seat. The change is made on the kept board
// at once and its snapshot written anew, so the pause menu's Back returns to the board
// with it in force.
#include <string>

#include "engine/button.h"
#include "screens/question.h"

namespace tk {

class PlayersController final : public Element, public QuestionAsker {
public:
    static constexpr const char* kKind = "controller_spelers";
    int prompt = 0;  // the open name prompt, 0 for none
    int wat = 0;     // what it asks: 1 a newcomer's name, 2 a new name for `stoel`
    int stoel = 0;

    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key key) override;
    void onPromptAnswer(World&, const PromptAnswer& answer) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override {
        a("prompt", prompt);
        a("wat", wat);
        a("stoel", stoel);
    }
    void ask(World& world, int what, int seat);
    // The question it asks of its own (question.h).
    bool asks(tk::Asked what) const override;
    QuestionWords questionWords(World& world, const Question& question) const override;
    void answered(World& world, tk::Asked what, int stoel, bool yes) override;

    static constexpr double kTitleY = 110;
    static constexpr double kFirstRowY = 240, kRowStep = 104;
    static constexpr double kCapX = 590, kNameX = 930, kRemoveX = 1330;
    static double rowY(int seat) { return kFirstRowY + kRowStep * (seat - 1); }
};

// A seat's name on its field; a release renames it.
class PlayerNameRow final : public Button {
public:
    static constexpr const char* kKind = "speler_naam";
    int seat = 1;
    PlayerNameRow() { image = "name_field"; scaleX = scaleY = 0.8; layer = 2; }
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("seat", seat); }

protected:
    void act(World& world) override;
};

// speler_weg: one per seat in play, in seat order; asks before the seat leaves.
class RemovePlayerButton final : public Button {
public:
    static constexpr const char* kKind = "speler_weg";
    int seat = 1;
    RemovePlayerButton() { image = "house_delete"; scaleX = scaleY = 0.7; layer = 2; }
    void fields(Archive& a) override { a("seat", seat); }

protected:
    void act(World& world) override;
};

class AddPlayerButton final : public Button {
public:
    static constexpr const char* kKind = "speler_erbij";
    AddPlayerButton() { image = "btn_menu"; layer = 2; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// The changes themselves, on the shared state and the kept board, each followed by the
// snapshot written anew; false when there is no game to change or the change is not
// allowed (six seats, two seats, an empty name).
bool playerJoins(World& world, const std::string& name);
bool playerLeaves(World& world, int seat);
bool renamePlayer(World& world, int seat, const std::string& name);

void buildPlayersScreen(World& world);
void definePlayersKinds(World& world);

}  // namespace tk
