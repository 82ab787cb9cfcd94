#pragma once
#include "engine/element.h"

namespace tk {

// The turn banner greets the first turn: it fades in, holds, and fades out, at once on
// any touch. It shows the name of the seat in turn.
class TurnBanner final : public Element {
public:
    static constexpr const char* kKind = "beurt_banner";
    static constexpr int kHoldTimer = 0;
    static constexpr double kNameRoom = 520;  // the cream plate inside its rim

    double value = 0;  // opacity value; not capped while rising
    int fading = 0;

    TurnBanner() { image = "beurt_banner"; layer = 30; }
    void update(World&) override;
    void onTimer(World&, int timer) override;
    void onHeldAnywhere(World&) override { fading = 1; }
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }  // never in the way of a touch
    void fields(Archive& a) override {
        a("value", value);
        a("fading", fading);
    }
};

}  // namespace tk
