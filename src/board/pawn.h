#pragma once
#include "platform/element.h"

namespace tk {

// The bottle cap of one seat. Only the die moves it; it always stands on the point of
// its cell.
class Pawn final : public Element {
public:
    static constexpr const char* kKind = "pion";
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
};

}  // namespace tk
