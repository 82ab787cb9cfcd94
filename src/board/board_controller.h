#pragma once
#include "engine/element.h"

namespace tk {

// The board controller: sets the board up on its creation (pawns by player count,
// board design, kept screen), draws the name list, finds the winner and books the
// results that come back from a minigame.
class BoardController final : public Element {
public:
    static constexpr const char* kKind = "player_controller";
    int vast = 0;  // win latch: 1 until a winner is declared

    BoardController() { layer = 5; }
    void onCreate(World&) override;
    void update(World&) override;
    void onKeyRelease(World&, Key key) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override { a("vast", vast); }

    // Where the name of seat N stands.
    static constexpr double kNameX = 276;
    static constexpr double kNameRoom = 344;  // up to the coin of the seat row
    // The seat's cap between its glass and its name, large enough to tell its symbol at
    // arm's length on a phone (68 layout pixels), its number on a plate beside it.
    static constexpr double kCapX = 190, kCapScale = 0.85;
    // The thrower's sign while a card is open: a badge on the lower right of the seat's
    // glass, left of the card's edge where the board is not dimmed.
    static constexpr double kThrowerSignX = 128, kThrowerSignDy = 34, kThrowerSignScale = 0.27,
                            kThrowerSignRadius = 33;
    static constexpr Color kThrowerRing{214, 160, 60};
    static constexpr Color kBluePlate{244, 238, 226};  // under the name a card is meant for
    static double seatRowY(int seat) { return 92 + 160.0 * (seat - 1); }
    // Where the board says that the running game could not be kept: under the ring.
    static constexpr double kKeepFailedX = 1328, kKeepFailedY = 1032, kKeepFailedWrap = 1100;

private:
    // Whether this board looked yet at who keeps the folder's saved game, and the frames
    // left of the note that this program does not (said once a run). Neither is part of
    // the game: a restored board looks again, and says nothing said before.
    bool leaseChecked_ = false;
    int notKeepingLeft_ = 0;
};

}  // namespace tk
