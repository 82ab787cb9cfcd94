#pragma once
// Where is my beer: three steins, one of them full. The first glass picked is shown
// full or empty and decides the game; later picks change nothing.
#include <string>

#include "minigames/minigame_visit.h"
#include "engine/button.h"

namespace tk {

// Hides the beer and shows the panel of the pick, once each per visit.
class BeerController final : public Element {
public:
    static constexpr const char* kKind = "minigame2_controller";
    int gewonnen = 0;  // 1 once the win panel has been shown this visit
    int verloren = 0;  // 1 once the loss panel has been shown this visit

    BeerController() { layer = 30; }
    void onCreate(World&) override;
    void update(World&) override;
    void fields(Archive& a) override;
};

// The bar with the title and, until the start, the explanation.
class BeerBackdrop final : public ExplainedBackdrop {
public:
    static constexpr const char* kKind = "back_minigame";
    BeerBackdrop() { image = "back_minigame"; }

protected:
    const std::string& titleText(World& world) const override;
    const std::string& explanationText(World& world) const override;
};

class BeerStartButton final : public Button {
public:
    static constexpr const char* kKind = "start_knop2";
    BeerStartButton() { image = "start_knop"; layer = 25; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// beer1 .. beer3: a stein that shows, once picked, frame 2 when it holds the beer and
// frame 1 when it is empty.
class BeerGlass final : public Element {
public:
    static constexpr const char* kKindPrefix = "beer";  // + nummer
    static constexpr int kUntouched = 0, kEmpty = 1, kFull = 2;
    int nummer = 1;  // 1 to 3, left to right

    BeerGlass() { image = "beer"; layer = 10; }
    void onCreate(World&) override { frame = kUntouched; frameSpeed = 0; }
    void onRelease(World&) override;
    void fields(Archive& a) override { a("nummer", nummer); }
};

std::string glassKind(int nummer);

void buildWhereIsMyBeer(World& world);
void defineWhereIsMyBeerKinds(World& world);

}  // namespace tk
