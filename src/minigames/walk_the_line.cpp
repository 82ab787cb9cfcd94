/*
 * Runs the game of following a line with the finger, from the start button to the win or loss
 * panel. The button creates a LinePlacer, which picks a line and stores its number in the shared
 * state, and it tells the spawner to arm. The next press after that creates the Marker, which
 * takes points off the shared score while it is off the line. The controller watches that score
 * for a loss, and the EndBlock waits for the marker to reach it. The elements find each other
 * through the world and that state, so several lookups allow for an absent partner.
 */
#include "minigames/walk_the_line.h"

#include <algorithm>
#include <cmath>

#include "cues/sound_cues.h"
#include "minigames/line_shapes.h"
#include "minigames/minigame_visit.h"
#include "draw/assets.h"
#include "engine/panel_face.h"
#include "draw/canvas.h"
#include "draw/letterbox.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"
#include "text/look_notes.h"

namespace tk {

namespace {

constexpr double kCentreX = 960, kCentreY = 540;
constexpr double kScoreX = 1808, kScoreY = 224, kScoreLabelRise = 58;
constexpr double kRingRadius = 40, kRingThickness = 5;
constexpr double kStartButtonY = 880;

// The band: a dark rim a little wider than the line, then the line itself.
constexpr Color kLineRim{48, 32, 8};
constexpr Color kLineColour{255, 206, 58};
constexpr double kRimWidth = 7;
constexpr double kStartDiscRadius = 20, kStartDiscRim = 5;

}  // namespace

// lineEnd is an offset from the screen's centre. The line itself is placed at the backdrop's
// position, so the two agree only while the backdrop stands at that centre.
Point endBlockPosition() { return {kCentreX + lineEnd().x, kCentreY + lineEnd().y}; }

std::string lineKind(int which) { return seatKey(LineShape::kKindPrefix, which); }

// --- controller ---

void WalkController::onCreate(World&) {
    licht = 1;
    setTimer(kRedTimer, kPhaseFrames);
}

// Each timer starts the other, so the ring changes colour every 30 frames and a full round takes
// 60.
void WalkController::onTimer(World& world, int timer) {
    if (timer == kRedTimer) {
        licht = 0;
        setTimer(kBlueTimer, kPhaseFrames);
    } else if (timer == kBlueTimer) {
        licht = 1;
        setTimer(kRedTimer, kPhaseFrames);
    } else {
        return;
    }
    // The phases tick once the line is out, until a result shows.
    const auto& s = world.state();
    int which = 0;
    // The line is looked up as well as its number, because lijn says which line was picked and not
    // that it is on the screen.
    if (verloren == 0 && wholeIn(s.lijn, 1, kLineCount, which) && world.firstOfKind(lineKind(which)) &&
        !world.firstOfKind(kLineWon.kind))
        world.cue(licht == 1 ? Cue::lineRed : Cue::lineBlue);
}

void WalkController::update(World& world) {
    // The score stays at or below 0 on later frames, so verloren is what keeps this to one panel
    // and one sound.
    if (world.state().scr <= 0 && verloren == 0) {
        verloren = 1;
        world.createKind(kLineLost.kind, kResultPanelX, kResultPanelY);
        world.cue(Cue::failed);
    }
}

void WalkController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    // The score on a dark plate of its own, over the street lamp's glow.
    const std::string& label = lookText(LookText::score, s.taal);
    const std::string score = formatNumber(std::round(s.scr));
    const double labelH = canvas.lineHeight(FontRole::note), scoreH = canvas.lineHeight(FontRole::panelTitle);
    // Half the wider of the two texts, so the plate grows with the digits of the score.
    const double half = std::max(canvas.textWidth(FontRole::note, label), canvas.textWidth(FontRole::panelTitle, score)) / 2;
    drawRoundedPlate(canvas,
                     Box{kScoreX - half - 20, kScoreY - kScoreLabelRise - labelH / 2 - 8, kScoreX + half + 20,
                         kScoreY + scoreH / 2 + 8},
                     18, 4, Color{20, 10, 5}, Color{214, 160, 60});
    drawText(canvas, FontRole::note, label, kScoreX, kScoreY - kScoreLabelRise, HAlign::centre, VAlign::middle,
             Color{255, 220, 140});
    drawText(canvas, FontRole::panelTitle, score, kScoreX, kScoreY, HAlign::centre, VAlign::middle, colors::white);
    // Drawn in every frame: here, or under the explanation's plate while that is shown.
    const auto* backdrop = world.first<WalkBackdrop>();
    if (!backdrop || backdrop->info != 1 || !backdrop->visible) drawRing(world, canvas);
}

void WalkController::drawRing(World& world, Canvas& canvas) const {
    // The ring follows the pointer and not the marker, so it shows before a marker exists.
    const Point p = world.pointer();
    canvas.circleOutline(p.x, p.y, kRingRadius, kRingThickness, licht == 1 ? colors::red : colors::blue, 1);
}

const std::string& WalkBackdrop::titleText(World& world) const { return world.state().text(TextKey::titelminigame1); }
const std::string& WalkBackdrop::explanationText(World& world) const { return world.state().text(TextKey::uitlegminigame1); }

void WalkBackdrop::drawUnderExplanation(World& world, Canvas& canvas) {
    if (const auto* controller = world.first<WalkController>()) controller->drawRing(world, canvas);
}

void WalkController::fields(Archive& a) {
    a("licht", licht);
    a("verloren", verloren);
}

// --- spawner ---

void MarkerSpawner::update(World&) {
    // tijd is a request that is used up here; left at 1 it would set the timer again on every
    // update.
    if (tijd == 1) {
        setTimer(kArmTimer, kArmDelay);
        tijd = 0;
    }
}

void MarkerSpawner::onTimer(World&, int timer) {
    // Until this timer fires vast stays 1, so the press on the start button cannot place the
    // marker as well.
    if (timer == kArmTimer) vast = 0;
}

void MarkerSpawner::onPressAnywhere(World& world) {
    if (vast != 0) return;
    const Point p = world.pointer();
    auto* marker = world.create<Marker>(p.x, p.y);
    marker->drag = 1;
    // Locked again after one marker; later presses are for the marker's own onPressAnywhere.
    vast = 1;
}

void MarkerSpawner::fields(Archive& a) {
    a("tijd", tijd);
    a("vast", vast);
}

// --- backdrop and start ---

void WalkStartButton::act(World& world) {
    if (auto* backdrop = world.first<WalkBackdrop>()) {
        // Once info is no longer 1, the controller draws the ring itself instead of leaving it to
        // the backdrop.
        backdrop->info = 0;
        world.create<LinePlacer>(backdrop->x, backdrop->y);
    } else {
        world.create<LinePlacer>(kCentreX, kCentreY);
    }
    for (auto* spawner : world.each<MarkerSpawner>()) spawner->tijd = 1;
    world.cue(Cue::lineStart);
    // The button goes once it has acted, so it cannot place a second line.
    world.remove(*this);
}

std::string WalkStartButton::caption(World& world) const { return world.state().text(TextKey::startminigame1); }

void LinePlacer::onCreate(World& world) {
    const int which = world.rng().intIn(1, kLineCount);
    // The marker and the controller find the line through this number, so it must match the kind
    // created next.
    world.state().lijn = which;
    world.createKind(lineKind(which), x, y);
    world.remove(*this);
}

// --- the line ---

Shape LineShape::shape() const { return moved(linePath(which), x, y); }

void LineShape::draw(World&, Canvas& canvas) {
    // std::get throws for any other kind of shape, so every path must be a ThickPolyline, and it
    // needs at least one point for the disc below.
    auto band = std::get<ThickPolyline>(shape());
    // The rim is drawn wider than the line; the line that counts is the one on top.
    ThickPolyline rim = band;
    rim.halfWidth += kRimWidth;
    canvas.thickPolyline(rim, kLineRim, 1);
    canvas.thickPolyline(band, kLineColour, 1);
    // A disc marks where the finger goes down.
    const Point start = band.points.front();
    // A path of one point gives a disc: radius 25 for the rim, then 20 in white on top.
    canvas.thickPolyline({{start}, kStartDiscRadius + kStartDiscRim}, kLineRim, 1);
    canvas.thickPolyline({{start}, kStartDiscRadius}, colors::white, 1);
}

// --- the marker ---

void Marker::onCreate(World&) {
    // The first update therefore costs a point even on the line: a score of 100 becomes 99 and
    // then holds.
    cangive1 = 1;
    placeAt(x, y);
}

void Marker::placeAt(double px, double py) {
    // A pointer outside the window (or far off it) must not take the marker with it.
    x = std::isfinite(px) ? std::clamp(px, 0.0, kLayoutWidth) : x;
    // A coordinate that is not finite keeps its old value, since a NaN would pass through the
    // clamp.
    y = std::isfinite(py) ? std::clamp(py, 0.0, kLayoutHeight) : y;
}

// Tests the place set by the previous update, charges for it and only then follows the pointer. A
// missing line counts as being off it, so three updates without one cost three points.
void Marker::update(World& world) {
    auto& s = world.state();
    int which = 0;
    const Element* line = wholeIn(s.lijn, 1, kLineCount, which) ? world.firstOfKind(lineKind(which)) : nullptr;
    if (!line || !overlaps(shape(), line->shape())) cangive1 = 1;
    if (cangive1 == 1) {
        s.scr -= 1;
        cangive1 = 0;
    }
    // A released marker stays where it is, and goes on costing points if that is off the line.
    if (drag == 1) placeAt(world.pointer().x, world.pointer().y);
}

void Marker::onPressAnywhere(World& world) {
    const ImageInfo* info = imageInfo();
    if (!info) return;
    // The marker as drawn, and never less than a fingertip: 144 layout pixels, 48 CSS
    // pixels on a phone held in landscape.
    constexpr double kFingertip = 144;
    // The minimum works on each side apart: an image 100 wide and 200 high gets a box of 144 by
    // 200.
    const double halfW = std::max(info->width, kFingertip) / 2, halfH = std::max(info->height, kFingertip) / 2;
    // Taking off the origin gives the image's left and top edges, and half its size then leads to
    // its middle, so the box grows evenly around the picture.
    const double cx = x - info->originX + info->width / 2, cy = y - info->originY + info->height / 2;
    const Box drawn{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    if (contains(drawn, world.pointer())) drag = 1;
}

void Marker::fields(Archive& a) {
    a("cangive1", cangive1);
    a("drag", drag);
}

// --- the end block ---

void EndBlock::onCreate(World&) {
    frame = 1;
    frameSpeed = kBlinkSpeed;
}

void EndBlock::draw(World& world, Canvas& canvas) {
    // A speed of 0 means the house was reached, and drawSelf then shows the still frame 0. Before
    // that, reduced motion holds frame 1.
    if (!world.state().reducedMotion() || frameSpeed == 0) {
        drawSelf(canvas);
        return;
    }
    canvas.image(image, 1, x, y, scaleX, scaleY, angle, tint, alpha);
}

bool EndBlock::meets(const Element& other) const { return other.kind == Marker::kKind; }

void EndBlock::onOverlap(World& world, Element&) {
    // Written this way the test also turns away a NaN score, which scr < 0 would let through.
    if (!(world.state().scr >= 0)) return;
    frame = 0;
    frameSpeed = 0;
    // The marker can go on overlapping the house, so the flag keeps the panel and the sound to one
    // each.
    if (gewonnen == 0) {
        gewonnen = 1;
        world.createKind(kLineWon.kind, kResultPanelX, kResultPanelY);
        world.cue(Cue::lineFinish);
    }
}

// --- the screen ---

void buildWalkTheLine(World& world) {
    world.create<WalkController>(0, 0);
    world.create<MarkerSpawner>(0, 0);
    world.create<WalkBackdrop>(kCentreX, kCentreY);
    world.create<WalkStartButton>(kCentreX, kStartButtonY);
    const Point end = endBlockPosition();
    world.create<EndBlock>(end.x, end.y);
}

void defineWalkTheLineKinds(World& world) {
    world.defineKinds<WalkController, MarkerSpawner, WalkBackdrop, WalkStartButton, LinePlacer, Marker, EndBlock>();
    // The callback gives each kind its path number; without it every line would keep which at 1
    // and take the first path.
    world.defineFamily<LineShape>(LineShape::kKindPrefix, kLineCount, [](LineShape& e, int which) { e.which = which; });
}

}  // namespace tk
