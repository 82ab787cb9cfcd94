#pragma once
// The water round: with water rounds on ([settings] water), every twelfth turn the board
// shows a card that asks the whole table to drink a glass of water. It locks the die like
// any card; its one button goes on. It books nothing: no coins, no sips, no tallies.
#include "engine/button.h"
#include "engine/element.h"

namespace tk {

class World;

// water_kaart: the card, at the centre of the board.
class WaterCard final : public Element {
public:
    static constexpr const char* kKind = "water_kaart";
    static constexpr int kEveryTurns = 12;
    WaterCard() { image = "card_water"; layer = 35; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
};

// water_ok: closes the water card and frees the die.
class WaterOkButton final : public Button {
public:
    static constexpr const char* kKind = "water_ok";
    WaterOkButton() { image = "btn_go"; layer = 36; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
    std::string caption(World&) const override;
    FontRole captionFont() const override;
};

// Whether a water round is due: water rounds on and a twelfth turn passed since the last
// one was shown. The board opens it once no other card shows.
bool waterRoundDue(World& world);
// Opens the water card and counts it as shown.
void openWaterRound(World& world);

void defineWaterKinds(World& world);

}  // namespace tk
