#pragma once
// The players' panel per seat: the coin counter and the glass gauge.
#include "engine/element.h"

namespace tk {

// The players' panel: the glass at the left of each seat row, the coin at the right.
inline constexpr double kGlassX = 88;
inline constexpr double kCoinX = 668;  // right of the name, the cap and its number

// coin_player1 .. coin_player6: shows the seat's coins and refills the glass of a seat
// that has none.
class CoinCounter final : public Element {
public:
    static constexpr const char* kKindPrefix = "coin_player";  // + seat
    int seat = 1;

    CoinCounter() { image = "coin"; layer = 6; }
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("seat", seat); }
};

// drink_player1 .. drink_player6: the seat's glass, frame 0 empty to 5 full, drawn over
// the seat's panel backdrop.
class GlassGauge final : public Element {
public:
    static constexpr const char* kKindPrefix = "drink_player";  // + seat
    int seat = 1;

    GlassGauge() { image = "glas"; layer = 4; }  // under the names and coins, as it draws the backdrop
    void onCreate(World&) override { frame = 5; frameSpeed = 0; }
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("seat", seat); }
};

}  // namespace tk
