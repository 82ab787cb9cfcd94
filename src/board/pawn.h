#pragma once
#include "engine/element.h"

namespace tk {

// The bottle cap of one seat. Only the die moves it; it always stands on the point of
// its cell.
class Pawn final : public Element {
public:
    static constexpr const char* kKind = "pion";
    // The drawn cap's scale on the 80-pixel image, alone on its cell and sharing it; the
    // overlap shape stays the image's box on the cell's point.
    static constexpr double kAloneScale = 0.9, kSharedScale = 0.68;
    static constexpr double kCornerShift = 20;  // how far a corner's rows lean inward
    int seat = 1;
    int SpaceX = 0;
    int SpaceY = 9;
    int Dir = 1;

    Pawn() { image = "pion"; layer = 20; }
    void onCreate(World&) override;
    void draw(World& world, Canvas& canvas) override;
    void fields(Archive& a) override;

    // One step along the ring, then onto the point of the new cell.
    void stepOnce();
    void placeOnCell();
    // The way from a cell toward the board's middle, a unit step: straight in from a
    // side, on the diagonal from a corner.
    static Point towardMiddle(double x, double y);
};

}  // namespace tk
