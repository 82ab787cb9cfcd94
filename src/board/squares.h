#pragma once
// The board's squares. Each stands on one ring cell and acts when a pawn arrives on it.
// Squares of five kinds make way for a freshly drawn one when a like square lies too
// near, so the board settles into a varied layout within its first frames.
#include <cstdint>

#include "cards/open_card.h"
#include "engine/element.h"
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
    // Another square of this kind within maxCells cells straight right, left, down or up.
    // Squares never move, so the answer holds until an element comes or goes.
    bool likeSquareInRange(World& world, int maxCells);

private:
    std::uint64_t rangeCheckedAt_ = ~std::uint64_t{0};
    bool likeSquareNear_ = false;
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

// A card square opens its card unless the developer overlay is on.
class CardSquare final : public ArrivalSquare {
public:
    // The kind's own square: its kind is row.square, its image row.squareImage.
    explicit CardSquare(const CardKind& row) : card_(row) { image = row.squareImage; }
    void update(World&) override;

protected:
    bool arrive(World& world, int seat) override;

private:
    const CardKind& card_;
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

// The square of a card kind that has one, for building it by name.
void defineCardSquare(World& world, const CardKind& kind);
void defineSquareKinds(World& world);

}  // namespace tk
