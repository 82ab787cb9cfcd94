#pragma once
// A question before a step that loses a game: a panel over the screen with a line of
// text, a button that goes ahead and one that cancels. While it is open the screen's
// other buttons are hidden, so no touch reaches them; cancel (or the back key) shows
// them again as they were.
#include <string>
#include <vector>

#include "engine/button.h"

namespace tk {

// What a question guards, and so what its yes button does.
enum class Asked {
    stopGame = 1,     // the pause menu's Menu: the running game is lost
    newOverSaved = 2, // a new game while one is saved: on to the set-up screen
    resetStats = 3,   // the achievements screen's reset: every stat and badge is erased
    importCards = 4,  // a pack a link or a file brought: add its new cards and play them
    deleteHouseCard = 5,  // the house-cards screen's bin: the card goes
    removePlayer = 6, // the players screen's speler_weg: the seat `stoel` leaves the game
};

class Question;

// The words of an open question: the band that names what asked, the line under it and
// its two buttons.
struct QuestionWords {
    std::string band, text, yes, cancel;
};

// A screen's controller that asks a question of its own (the hall's reset, the house
// cards' import and bin, a player who leaves) words it and takes its answer: the question
// finds the one on its screen that asks what it guards. The questions before a lost game
// (the pause menu's Menu, a new game over a saved one) are the question's own.
class QuestionAsker {
public:
    virtual ~QuestionAsker() = default;
    virtual bool asks(Asked what) const = 0;
    virtual QuestionWords questionWords(World& world, const Question& question) const = 0;
    // The question has closed: yes takes the step it guarded, otherwise it is not taken.
    virtual void answered(World& world, Asked what, int stoel, bool yes) = 0;
};

class Question final : public Element {
public:
    static constexpr const char* kKind = "vraag_bevestig";
    int wat = 0;    // the Asked it guards
    int count = 0;  // importCards: how many cards come
    int stoel = 0;  // removePlayer: the seat the question is about

    Question() { image = "prompt_panel"; layer = 60; }
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key key) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override {
        a("wat", wat);
        a("count", count);
        a("stoel", stoel);
    }

    // Opens the question (with its two buttons) over the current screen.
    static void ask(World& world, Asked what, int count = 0);
    // Closes it and shows what it hid.
    void close(World& world);
    // Closes it as its cancel button does: the step it guarded is not taken.
    void decline(World& world);
    // What it says, from the screen's asker or its own.
    QuestionWords words(World& world) const;

private:
    std::vector<int> hidden_;  // the buttons it hid, by id
};

class QuestionYesButton final : public Button {
public:
    static constexpr const char* kKind = "bevestig_ja";
    QuestionYesButton() { image = "btn_small"; layer = 61; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

class QuestionCancelButton final : public Button {
public:
    static constexpr const char* kKind = "bevestig_nee";
    // Cancel is the neutral way out, in wood; the red button beside it is the one that
    // loses something.
    QuestionCancelButton() { image = "btn_neutral"; layer = 61; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

void defineQuestionKinds(World& world);

}  // namespace tk
