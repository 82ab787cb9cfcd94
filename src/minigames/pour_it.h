#pragma once
// Pour it ("Tap 'm vol!"): the phone goes round the table. Each seat in turn, the thrower
// first, holds a finger on the tap; the beer rises (a little faster or slower for each
// seat) and a head of foam with it. At the release the foam settles to half; how far the
// top then stands from the line is the seat's score, on the tally beside the glass. When
// all have poured, the closest take a sip and the farthest lose three coins.
#include <cmath>
#include <string>

#include "minigames/table_minigame.h"
#include "engine/button.h"

namespace tk {

class PourController final : public Element {
public:
    static constexpr const char* kKind = "minigame3_controller";
    // fase: what the screen is doing now.
    static constexpr int kExplained = 0, kWaiting = 1, kPouring = 2, kSettling = 3, kShowing = 4, kDone = 5;
    int fase = kExplained;
    int plek = 0;                  // the place in the order of the seat pouring now, 0 first
    double bier = 0;               // the beer's level: 1 is the line, 0 the empty glass
    double schuim = 0;             // the foam on it, in the same measure
    double schuimbegin = 0;        // the foam at the release, from which it settles
    int tijd = 0;                  // frames left of settling or showing the score
    SeatArray<double> snelheid{};  // each seat's pour: level gained a frame
    SeatArray<double> score{};     // each seat's distance from the line, -1 before it poured

    // The measure of the game, in levels (1 the line) and frames.
    static constexpr double kBaseSpeed = 1.0 / 80;    // the line in some 2.7 s
    static constexpr double kSpeedSpread = 0.3;       // each seat 0.85 .. 1.15 of it
    static constexpr double kFoamRate = 0.5;          // foam gained for each level of beer
    static constexpr double kFoamMax = 0.3;
    static constexpr double kFoamKeep = 0.5;          // what is left of it once settled
    static constexpr double kBrim = 4.0 / 3;          // the glass is full: the pour stops
    static constexpr int kSettleFrames = 24, kShowFrames = 45;
    // A score: the distance from the line in hundredths of the line's height, whole.
    static int scoreOf(double level) { return static_cast<int>(std::lround(std::fabs(level - 1) * 100)); }

    PourController() { layer = 10; }
    void onCreate(World&) override;
    void update(World&) override;
    void onReleaseAnywhere(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;

    // The seat pouring now, 0 when none.
    int seatNow(const SharedState& s) const;
    void startPour(World& world);
    void stopPour(World& world);

private:
    void drawTally(World& world, Canvas& canvas);
};

class PourBackdrop final : public TableBackdrop {
public:
    static constexpr const char* kKind = "back_minigame3";
    PourBackdrop() : TableBackdrop(kPourGame) {}
};

class PourStartButton final : public Button {
public:
    static constexpr const char* kKind = "start_knop3";
    PourStartButton() { image = "start_knop"; layer = 25; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// The tap: a press on it starts the pour of the seat whose turn it is.
class PourTap final : public Element {
public:
    static constexpr const char* kKind = "tap_minigame3";
    PourTap() { image = "pour_tap"; layer = 12; }
    void onCreate(World&) override { frame = 0; frameSpeed = 0; }
    void onPress(World& world) override;
    void update(World& world) override;
};

// Where the glass and the tap stand, for drawing and for the bots.
inline constexpr double kPourGlassX = 700, kPourGlassBottom = 1040;
inline constexpr double kPourInnerBottom = 1020, kPourLineHeight = 360;  // the line 360 px above the inner bottom
inline constexpr double kPourTapY = 525;

void buildPourIt(World& world);
void definePourItKinds(World& world);

}  // namespace tk
