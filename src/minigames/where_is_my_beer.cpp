#include "minigames/where_is_my_beer.h"

#include <array>

#include "cues/sound_cues.h"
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
// Where the result stands once a glass is picked: beside it, clear of it, so the glass
// shows full or empty next to the result (the panel is 1120 wide, a glass 300).
constexpr double kPanelRightOfGlassX = 1200, kPanelLeftOfGlassX = 720;

// winminigame2: 0 no pick yet, 1 the full glass was picked, 2 an empty one.
constexpr double kNoPick = 0, kPickedFull = 1, kPickedEmpty = 2;

}  // namespace

std::string glassKind(int nummer) { return seatKey(BeerGlass::kKindPrefix, nummer); }

void BeerController::onCreate(World& world) { world.state().bierglasminigame = world.rng().intIn(1, kGlasses); }

namespace {

// The glass picked on the table, if one is.
BeerGlass* pickedGlass(World& world) {
    for (auto* g : world.each<BeerGlass>())
        if (g->frame != BeerGlass::kUntouched) return g;
    return nullptr;
}

// The result panel beside the glass picked: right of a glass on the left, left of one on
// the right. The middle glass trades places with the left one first, which the panel
// then covers with the third. Without a glass on the table (a pick made before the
// visit) the panel stands in the middle and shows the glass itself.
void showResult(World& world, const ResultKind& row) {
    BeerGlass* picked = pickedGlass(world);
    double x = kResultPanelX;
    if (picked) {
        if (nearlyEqual(picked->x, kGlassX[1])) {
            for (auto* g : world.each<BeerGlass>())
                if (nearlyEqual(g->x, kGlassX[0])) g->x = kGlassX[1];
            picked->x = kGlassX[0];
        }
        x = picked->x < kCentreX ? kPanelRightOfGlassX : kPanelLeftOfGlassX;
    }
    if (auto* panel = dynamic_cast<ResultPanel*>(world.createKind(row.kind, x, kResultPanelY)))
        panel->glassBeside = picked ? 1 : 0;
}

}  // namespace

void BeerController::update(World& world) {
    const double pick = world.state().winminigame2;
    if (nearlyEqual(pick, kPickedEmpty) && verloren == 0) {
        verloren = 1;
        showResult(world, kBeerLost);
    }
    if (nearlyEqual(pick, kPickedFull) && gewonnen == 0) {
        gewonnen = 1;
        showResult(world, kBeerWon);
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
    // Glasses count from 1 and positions from 0: glass 2 becomes kind beer2 at kGlassX[1], which
    // is 960.
    for (int nummer = 1; nummer <= kGlasses; ++nummer)
        world.createKind(glassKind(nummer), kGlassX[static_cast<std::size_t>(nummer - 1)], kGlassY);
    world.remove(*this);
}

std::string BeerStartButton::caption(World& world) const { return world.state().text(TextKey::startminigame2); }

void BeerGlass::onRelease(World& world) {
    auto& s = world.state();
    if (!nearlyEqual(s.winminigame2, kNoPick)) return;
    // With bierglasminigame at 2, releasing glass 2 shows frame 2 and stores pick 1, while glass 1
    // shows frame 1 and stores pick 2.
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
