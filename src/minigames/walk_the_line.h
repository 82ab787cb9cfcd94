#pragma once
// Walk the line: after the start button a random line appears; fifteen frames later a
// press places the finger marker, which then must stay on the line up to the end
// block. Every frame off the line costs a point of the score; reaching the end block
// with the score at 0 or more wins, a score of 0 or less loses.
#include <string>

#include "minigames/minigame_visit.h"
#include "engine/button.h"

namespace tk {

// The score and the blinking ring around the finger, drawn over everything but the
// result panels; it shows the loss panel once the score is used up.
class WalkController final : public Element {
public:
    static constexpr const char* kKind = "minigame1_controller";
    static constexpr int kRedTimer = 0, kBlueTimer = 1;
    static constexpr int kPhaseFrames = 30;

    int licht = 1;     // 1 the ring is red, 0 blue
    int verloren = 0;  // 1 once the loss panel has been shown this visit

    WalkController() { layer = 30; }
    void onCreate(World&) override;
    void onTimer(World&, int timer) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;
    // The ring around the pointer, red or blue by the phase.
    void drawRing(World& world, Canvas& canvas) const;
};

// Places the one finger marker of a visit, by a press anywhere once it is armed.
class MarkerSpawner final : public Element {
public:
    static constexpr const char* kKind = "vinger_controller";
    static constexpr int kArmTimer = 0;
    static constexpr int kArmDelay = 15;

    int tijd = 0;  // 1: arm on the next update
    int vast = 1;  // 1 no marker can be placed, 0 armed

    void update(World&) override;
    void onTimer(World&, int timer) override;
    void onPressAnywhere(World&) override;
    void fields(Archive& a) override;
};

// The street with the title and, until the start, the explanation.
class WalkBackdrop final : public ExplainedBackdrop {
public:
    static constexpr const char* kKind = "back_walkline";
    WalkBackdrop() { image = "back_walkline"; }

protected:
    const std::string& titleText(World& world) const override;
    const std::string& explanationText(World& world) const override;
    // While the explanation is read, the ring goes under its plate.
    void drawUnderExplanation(World& world, Canvas& canvas) override;
};

class WalkStartButton final : public Button {
public:
    static constexpr const char* kKind = "start_knop";
    WalkStartButton() { image = "start_knop"; layer = 25; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// Picks the line of this visit, puts it in its place and goes.
class LinePlacer final : public Element {
public:
    static constexpr const char* kKind = "lijn_plaatser";
    void onCreate(World&) override;
};

// lijn1 .. lijn3: one of the paths, drawn as a band with a disc where the finger goes.
class LineShape final : public Element {
public:
    static constexpr const char* kKindPrefix = "lijn";  // + the line, 1 to 3
    int which = 1;

    LineShape() { layer = 5; }
    Shape shape() const override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("which", which); }
};

// The finger marker: it follows the pointer while dragged and costs a point each time
// it leaves the line (and every frame it stays off).
class Marker final : public Element {
public:
    static constexpr const char* kKind = "vinger";
    int cangive1 = 1;  // 1: the next update costs a point
    int drag = 1;      // 1 it follows the pointer

    Marker() { image = "vinger"; layer = 20; }
    void onCreate(World&) override;
    void update(World&) override;
    // The whole marker as drawn takes a finger that picks it up again; only its small
    // centre counts for staying on the line.
    void onPressAnywhere(World& world) override;
    void onRelease(World&) override { drag = 0; }
    void onReleaseAnywhere(World&) override { drag = 0; }
    void fields(Archive& a) override;

    // Moves the marker, kept on the screen.
    void placeAt(double px, double py);
};

// The house at the end of every line; it blinks until the marker reaches it.
class EndBlock final : public Element {
public:
    static constexpr const char* kKind = "block_end";
    static constexpr double kBlinkSpeed = 1.0 / 15;
    int gewonnen = 0;  // 1 once the win panel has been shown this visit

    EndBlock() { image = "block_end"; layer = 6; }
    void onCreate(World&) override;
    // With reduced motion the house shows still instead of blinking.
    void draw(World&, Canvas&) override;
    bool meets(const Element& other) const override;
    void onOverlap(World&, Element& other) override;
    void fields(Archive& a) override { a("gewonnen", gewonnen); }
};

// Where the end block stands on the screen: the end of every line.
Point endBlockPosition();
std::string lineKind(int which);

void buildWalkTheLine(World& world);
void defineWalkTheLineKinds(World& world);

}  // namespace tk
