#pragma once
// The board's squares. Each stands on one ring cell and acts when a pawn arrives on it.
// Squares of five kinds make way for a freshly drawn one when a like square lies too
// near, so the board settles into a varied layout within its first frames.
#include "platform/element.h"
#include "state/shared_state.h"

namespace tk {

class Pawn;

class Square : public Element {
public:
    Square() { layer = 2; }
    bool meets(const Element& other) const override;

protected:
    // Creates a placeholder at this square's cell and removes the square: the cell gets
    // a newly drawn square at once.
    void makeWay(World& world);
};

// A square with an effect on arrival. Each seat has its own latch: 1 means the next
// overlap with that seat's pawn is an arrival.
class ArrivalSquare : public Square {
public:
    SeatArray<int> cangive{};

    void onCreate(World&) override;
    void update(World&) override;
    void onOverlap(World&, Element& other) override;
    void fields(Archive& a) override;

protected:
    // Applies the effect for seat; false when the arrival is not used up.
    virtual bool arrive(World& world, int seat) = 0;
};

class SipSquare final : public ArrivalSquare {
public:
    static constexpr const char* kKind = "neem_slok_punt";
    SipSquare() { image = "sq_slok"; }

protected:
    bool arrive(World& world, int seat) override;
};

class CoinSquare final : public ArrivalSquare {
public:
    static constexpr const char* kKind = "get_coin";
    CoinSquare() { image = "sq_coin"; }
    void update(World&) override;

protected:
    bool arrive(World& world, int seat) override;
};

class ThrowAgainSquare final : public Square {
public:
    static constexpr const char* kKind = "throw_again";
    ThrowAgainSquare() { image = "sq_throw_again"; }
    void onOverlap(World&, Element& other) override;
};

class BreakSquare final : public Square {
public:
    static constexpr const char* kKind = "take_break";
    BreakSquare() { image = "sq_break"; }
    void update(World&) override;
};

// Do-it, question and drink squares open their card unless the developer overlay is on.
class CardSquare : public ArrivalSquare {
public:
    void update(World&) override;

protected:
    bool arrive(World& world, int seat) override;
    virtual void open(World& world) = 0;
};

class DoItSquare final : public CardSquare {
public:
    static constexpr const char* kKind = "doe_opdracht";
    DoItSquare() { image = "sq_doe"; }

protected:
    void open(World& world) override;
};

class QuestionSquare final : public CardSquare {
public:
    static constexpr const char* kKind = "vraag_opdracht";
    QuestionSquare() { image = "sq_vraag"; }

protected:
    void open(World& world) override;
};

class DrinkSquare final : public CardSquare {
public:
    static constexpr const char* kKind = "drink_opdracht";
    DrinkSquare() { image = "sq_drink"; }

protected:
    void open(World& world) override;
};

// The board's one minigame square; a second one drawn anywhere is drawn again.
class MinigameSquare final : public ArrivalSquare {
public:
    static constexpr const char* kKind = "minigame";
    MinigameSquare() { image = "sq_minigame"; }
    void onCreate(World&) override;

protected:
    bool arrive(World& world, int seat) override;
};

// Exists only during its own creation: it draws one of six kinds and puts that square
// in its place.
class Placeholder final : public Square {
public:
    static constexpr const char* kKind = "opdracht_randomizer";
    Placeholder() { image = "sq_placeholder"; }
    void onCreate(World&) override;
};

void defineSquareKinds(World& world);

}  // namespace tk
