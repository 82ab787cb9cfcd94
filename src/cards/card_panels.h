#pragma once
// The card panels that the card squares and the minigame square open, and their
// buttons; each panel is built from its row of the card kinds (card_kinds.h). A word
// card picks a player, locks the die and draws its text; its two buttons book the
// outcome on the thrower and close the card. The minigame card locks the die and its
// one button starts a minigame.
#include <string>

#include "state/card_kinds.h"
#include "engine/button.h"
#include "engine/panel_face.h"
#include "state/text_keys.h"

namespace tk {

// A word card: the picked player's name and the drawn card text.
class WordCardPanel final : public Element {
public:
    std::string plr;   // the picked player's name, empty when no seat is in play
    std::string text;  // the drawn card, stored under the deck's own field name
    // Whether the text is one of the group's own cards; for the simulator's counts only,
    // so it is no field (a continued game does not know it).
    bool fromHouse = false;
    int fromPack = 0;  // and the pack of a built-in text (CardPack), likewise

    explicit WordCardPanel(const CardKind& row) : row_(row) { image = row.image; layer = 35; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;
    const CardKind& row() const { return row_; }

private:
    const CardKind& row_;
};

class MinigamePanel final : public Element {
public:
    static constexpr const char* kKind = kMinigameCard.kind;
    explicit MinigamePanel(const CardKind& row = kMinigameCard) : row_(row) { image = row.image; layer = 35; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    const CardKind& row() const { return row_; }

private:
    const CardKind& row_;
};

// Completed and failed: book on the thrower, then close the word card.
class OutcomeButton : public Button {
public:
    OutcomeButton() { layer = 36; }
    void draw(World& world, Canvas& canvas) override;

protected:
    void act(World& world) override;
    virtual double coinChange() const = 0;
    FontRole captionFont() const override { return kCardPanelLayout.captionFont; }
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

// ongedaan: for five seconds after a card's outcome, a tap brings the game back to the
// moment before it (the card open again, coins, glasses, turn and timers as they were),
// once. It holds that moment as a snapshot's text; nothing else can be undone, so the
// next throw takes it away.
class UndoButton final : public Button {
public:
    static constexpr const char* kKind = "ongedaan";
    static constexpr int kGoneTimer = 0;
    static constexpr int kShowFrames = 150;
    static constexpr double kX = 1328, kY = 790;
    std::string vorige;  // the game just before the outcome, as the snapshot's text

    UndoButton() { image = "btn_small"; layer = 40; }
    void onCreate(World& world) override;
    void onTimer(World& world, int timer) override;
    void fields(Archive& a) override { a("vorige", vorige); }

    // Takes the moment before an outcome, dropping an earlier one.
    static std::string takeMoment(World& world);
    // Shows the button with that moment once the outcome is booked.
    static void offer(World& world, std::string moment);
    static void withdraw(World& world);

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

class GoButton final : public Button {
public:
    static constexpr const char* kKind = "gotominigame";
    GoButton() { image = "btn_go"; layer = 36; }
    void draw(World& world, Canvas& canvas) override;

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return kCardPanelLayout.captionFont; }
};

}  // namespace tk
