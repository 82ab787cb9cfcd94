#include "minigames/where_is_my_beer.h"

#include <array>

#include "minigames/minigame_visit.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr int kGlasses = 3;
constexpr std::array<double, kGlasses> kGlassX{352, 960, 1568};
constexpr double kGlassY = 624;
constexpr double kCentreX = 960, kCentreY = 540;
constexpr double kStartButtonY = 880;

// winminigame2: 0 no pick yet, 1 the full glass was picked, 2 an empty one.
constexpr double kNoPick = 0, kPickedFull = 1, kPickedEmpty = 2;

}  // namespace

std::string glassKind(int nummer) { return seatKey(BeerGlass::kKindPrefix, nummer); }

void BeerController::onCreate(World& world) { world.state().bierglasminigame = world.rng().intIn(1, kGlasses); }

void BeerController::update(World& world) {
    const double pick = world.state().winminigame2;
    if (nearlyEqual(pick, kPickedEmpty) && verloren == 0) {
        verloren = 1;
        world.createKind(kBeerLost.kind, kResultPanelX, kResultPanelY);
    }
    if (nearlyEqual(pick, kPickedFull) && gewonnen == 0) {
        gewonnen = 1;
        world.createKind(kBeerWon.kind, kResultPanelX, kResultPanelY);
    }
}

void BeerController::fields(Archive& a) {
    a("gewonnen", gewonnen);
    a("verloren", verloren);
}

const std::string& BeerBackdrop::titleText(World& world) const { return world.state().text(TextKey::titelminigame2); }
const std::string& BeerBackdrop::explanationText(World& world) const { return world.state().text(TextKey::uitlegminigame2); }

void BeerStartButton::act(World& world) {
    for (auto* backdrop : world.each<BeerBackdrop>()) backdrop->info = 0;
    for (int nummer = 1; nummer <= kGlasses; ++nummer)
        world.createKind(glassKind(nummer), kGlassX[static_cast<std::size_t>(nummer - 1)], kGlassY);
    world.remove(*this);
}

std::string BeerStartButton::caption(World& world) const { return world.state().text(TextKey::startminigame2); }

void BeerGlass::onRelease(World& world) {
    auto& s = world.state();
    if (!nearlyEqual(s.winminigame2, kNoPick)) return;
    const bool full = nearlyEqual(s.bierglasminigame, nummer);
    frame = full ? kFull : kEmpty;
    s.winminigame2 = full ? kPickedFull : kPickedEmpty;
    world.cue(full ? Cue::beerFound : Cue::beerEmpty);
}

void buildWhereIsMyBeer(World& world) {
    world.create<BeerController>(0, 0);
    world.create<BeerBackdrop>(kCentreX, kCentreY);
    world.create<BeerStartButton>(kCentreX, kStartButtonY);
}

void defineWhereIsMyBeerKinds(World& world) {
    world.defineKinds<BeerController, BeerBackdrop, BeerStartButton>();
    world.defineFamily<BeerGlass>(BeerGlass::kKindPrefix, kGlasses, [](BeerGlass& e, int nummer) { e.nummer = nummer; });
}

}  // namespace tk
