/*
 * Fills the ring's cells and applies what a square does to a pawn that meets it. A placeholder
 * draws a kind by lot and replaces itself; a square too close to its like, or a second minigame,
 * hands its cell to a new placeholder. Arrival squares act through a latch per seat: an overlap
 * calls arrive, and update opens the latch again once the pawn is gone.
 */
#include "board/squares.h"

#include <vector>

#include "board/pawn.h"
#include "board/ring.h"
#include "cards/open_card.h"
#include "engine/numbers.h"
#include "engine/world.h"

namespace tk {


bool Square::meets(const Element& other) const { return other.kind == Pawn::kKind; }

bool Square::likeSquareInRange(World& world, int maxCells) {
    // The kept answer holds for one layout version and does not record maxCells, so a square must
    // ask with the same range each time.
    if (rangeCheckedAt_ == world.layoutVersion()) return likeSquareNear_;
    // The square's shape shifted by 1 to maxCells cells right, left, down and up.
    static constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const Shape mine = shape();
    bool near = false;
    world.forEachOfKind(kind, [&](Element& other) {
        if (near || &other == this) return;
        const Shape theirs = other.shape();
        // With maxCells 6 the shape is tried 96 to 576 pixels away along its row and column;
        // diagonals do not count.
        for (int k = 1; k <= maxCells && !near; ++k)
            for (const auto& d : kDirections)
                if (overlaps(moved(mine, d[0] * k * ring::kCellSize, d[1] * k * ring::kCellSize), theirs)) {
                    near = true;
                    break;
                }
    });
    rangeCheckedAt_ = world.layoutVersion();
    likeSquareNear_ = near;
    return near;
}

void Square::makeWay(World& world) {
    // x and y are read after this, so remove must leave the object alive until the handler ends.
    world.remove(*this);
    world.create<Placeholder>(x, y);
}

void ArrivalSquare::onCreate(World&) {
    for (int seat = 1; seat <= kSeats; ++seat) cangive[seat] = 1;
}

void ArrivalSquare::update(World& world) {
    // A seat whose pawn is not on this square arrives anew when it comes back.
    SeatArray<bool> here{};
    const Shape mine = shape();
    world.forEachOfKind(Pawn::kKind, [&](Element& e) {
        const int seat = asSeat(static_cast<Pawn&>(e).seat);
        if (seat && overlaps(mine, e.shape())) here[seat] = true;
    });
    for (int seat = 1; seat <= kSeats; ++seat)
        if (!here[seat]) cangive[seat] = 1;
}

void ArrivalSquare::onOverlap(World& world, Element& other) {
    const int seat = asSeat(static_cast<Pawn&>(other).seat);
    if (!seat || cangive[seat] != 1) return;
    // When arrive returns false the latch stays open, so the next overlap tries again.
    if (arrive(world, seat)) cangive[seat] = 0;
}

void ArrivalSquare::fields(Archive& a) {
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("cangive", seat), cangive[seat]);
}

bool SipSquare::arrive(World& world, int seat) {
    auto& s = world.state();
    s.glas[seat] -= 1;
    tallySips(s.tally, seat, 1);
    return true;
}

void CoinSquare::update(World& world) {
    ArrivalSquare::update(world);
    if (likeSquareInRange(world, 6)) makeWay(world);
}

bool CoinSquare::arrive(World& world, int seat) {
    // A seat without coins gets none, and its arrival waits until it has one.
    auto& coins = world.state().coins[seat];
    // Written as a negation so that a count that is not a number is refused too.
    if (!(coins >= 1)) return false;
    tallyCoins(world.state().tally, seat, coins, 1);
    coins += 1;
    return true;
}

void ThrowAgainSquare::onOverlap(World& world, Element& other) {
    const int seat = asSeat(static_cast<Pawn&>(other).seat);
    // No latch here: after seat 2's throw the die's timer moves beurt on to 3, and the next
    // overlap with the pawn standing here sets it back to 2.
    if (seat) world.state().beurt = seat;
}

void BreakSquare::update(World& world) {
    if (likeSquareInRange(world, 1)) makeWay(world);
}

void CardSquare::update(World& world) {
    ArrivalSquare::update(world);
    if (likeSquareInRange(world, 1)) makeWay(world);
}

bool CardSquare::arrive(World& world, int) {
    // The developer overlay keeps the card shut, but the arrival is spent all the same.
    if (!nearlyEqual(world.state().debug, 1) && !cardPanelShows(world)) openCardPanel(world, card_);
    return true;
}

void MinigameSquare::onCreate(World& world) {
    ArrivalSquare::onCreate(world);
    auto& s = world.state();
    // The flag in the shared state admits one minigame square; a later one makes way and the cell
    // is drawn again.
    if (nearlyEqual(s.minigame, 0)) {
        s.minigame = 1;
    } else {
        makeWay(world);
    }
}

bool MinigameSquare::arrive(World& world, int) {
    if (!cardPanelShows(world)) openCardPanel(world, CardPanelKind::minigame);
    return true;
}

void Placeholder::onCreate(World& world) {
    world.remove(*this);
    const int roll = world.rng().intIn(1, 6);
    if (roll == 1) {
        world.create<MinigameSquare>(x, y);
        return;
    }
    // The table is searched first; of the rolls it does not claim, 5 gives a break and the rest a
    // coin.
    for (const auto& row : kCardKinds)
        if (row.roll == roll) {
            world.createKind(row.square, x, y);
            return;
        }
    if (roll == 5) world.create<BreakSquare>(x, y);
    else world.create<CoinSquare>(x, y);
}

void defineSquareKinds(World& world) {
    world.defineKinds<SipSquare, CoinSquare, ThrowAgainSquare, BreakSquare, MinigameSquare, Placeholder>();
    for (const auto& row : kCardKinds) defineCardSquare(world, row);
}

void defineCardSquare(World& world, const CardKind& kind) {
    // The maker holds the row by reference, so the row must outlive its calls.
    if (kind.square) world.defineKind(kind.square, [&kind] { return std::make_unique<CardSquare>(kind); });
}

}  // namespace tk
