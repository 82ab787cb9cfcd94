#pragma once
// The card panels that the card squares and the minigame square open, and their
// buttons. A word card picks a player, locks the die and draws its text; its two
// buttons book the outcome on the thrower and close the card. The minigame card
// locks the die and its one button starts a minigame.
#include <string>

#include "cards/decks.h"
#include "platform/button.h"
#include "state/text_keys.h"

namespace tk {

// A do-it, question or drink card: the picked player's name and the drawn card text.
class WordCardPanel : public Element {
public:
    std::string plr;   // the picked player's name, empty when no seat is in play
    std::string text;  // the drawn card, stored under the deck's own field name

    WordCardPanel() { layer = 35; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;

protected:
    virtual Deck deck() const = 0;
    virtual TextKey titleKey() const = 0;
    virtual const char* textField() const = 0;
    // Do-it and question cards mark the thrower as the one being asked.
    virtual bool marksAsked() const { return true; }
};

class DoItPanel final : public WordCardPanel {
public:
    static constexpr const char* kKind = "opdrachten_kaart";
    DoItPanel() { image = "card_doe"; }

protected:
    Deck deck() const override { return Deck::opdrachten; }
    TextKey titleKey() const override { return TextKey::titelopdrachtkaart; }
    const char* textField() const override { return "opdr"; }
};

class QuestionPanel final : public WordCardPanel {
public:
    static constexpr const char* kKind = "vragen_kaart";
    QuestionPanel() { image = "card_vraag"; }

protected:
    Deck deck() const override { return Deck::vragen; }
    TextKey titleKey() const override { return TextKey::titelvraagkaart; }
    const char* textField() const override { return "vrg"; }
};

class DrinkPanel final : public WordCardPanel {
public:
    static constexpr const char* kKind = "drink_kaart";
    DrinkPanel() { image = "card_drink"; }

protected:
    Deck deck() const override { return Deck::drinken; }
    TextKey titleKey() const override { return TextKey::titeldrinkkaart; }
    const char* textField() const override { return "drnk"; }
    bool marksAsked() const override { return false; }
};

class MinigamePanel final : public Element {
public:
    static constexpr const char* kKind = "minigame_kaart";
    MinigamePanel() { image = "card_minigame"; layer = 35; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
};

// Completed and failed: book on the thrower, then close the word card.
class OutcomeButton : public Button {
public:
    OutcomeButton() { layer = 36; }

protected:
    void act(World& world) override;
    virtual double coinChange() const = 0;
};

class CompletedButton final : public OutcomeButton {
public:
    static constexpr const char* kKind = "opdrachtvoltooid";
    CompletedButton() { image = "btn_voltooid"; }

protected:
    double coinChange() const override { return 1; }
    std::string caption(World& world) const override;
};

class FailedButton final : public OutcomeButton {
public:
    static constexpr const char* kKind = "opdrachtverknald";
    FailedButton() { image = "btn_verknald"; }

protected:
    double coinChange() const override { return -2; }
    std::string caption(World& world) const override;
};

class GoButton final : public Button {
public:
    static constexpr const char* kKind = "gotominigame";
    GoButton() { image = "btn_go"; layer = 36; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

}  // namespace tk
