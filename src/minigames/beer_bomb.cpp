/*
 * Runs a round in which one device is handed from seat to seat while a hidden countdown burns. The
 * start button makes the keg and lights the fuse; presses on the keg become taps on the
 * controller, and the controller's update counts down to the bang and then to the result. All the
 * round's state lives in the controller, which the keg looks up and reads. Seats are kept as
 * places in the table order, which is fetched anew at each use, so that order has to stay the same
 * through a round.
 */
#include "minigames/beer_bomb.h"

#include <algorithm>
#include <cmath>

#include "cues/sound_cues.h"
#include "look/plated_text.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "engine/numbers.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr double kCentreX = kTableCentreX, kCentreY = kTableCentreY, kStartButtonY = kTableStartButtonY;
constexpr double kPlateY = kTablePlateY, kPlateWidth = 900;
// The round of the table right of the keg: every seat in the order, the holder marked.
constexpr const Box& kRound = kSeatSlate;
constexpr Color kFlame{255, 122, 42};
// Where the fuse ends on the keg's picture, from the keg's position.
constexpr double kFuseTipDX = 128, kFuseTipDY = -226;

// Null while no controller exists, so callers test the result before using it.
BombController* controllerOf(World& world) { return world.first<BombController>(); }

}  // namespace

// Gives 0, no seat, when plek lies outside the order; draw then leaves out the name plate.
int BombController::holder(const SharedState& s) const {
    const auto order = tableOrder(s);
    return plek >= 0 && plek < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(plek)] : 0;
}

// The place wraps round: with four seats, place 3 is followed by place 0. An empty order gives 0.
int BombController::nextHolder(const SharedState& s) const {
    const auto order = tableOrder(s);
    if (order.empty()) return 0;
    return order[static_cast<std::size_t>((std::max(0, plek) + 1) % static_cast<int>(order.size()))];
}

void BombController::light(World& world) {
    // Only an unlit round can be lit, so a second call can't draw a new fuse or reset the taps.
    if (fase != kExplained) return;
    fase = kBurning;
    // From 180 to 450 frames, which is 6 to 15 seconds at 30 frames a second.
    lont = world.rng().intIn(kShortestFuse, kLongestFuse);
    plek = 0;
    tikken = kTapsToPass;
    // Stays -1 if the bang comes before the first pass; then no place matches it and nobody
    // drinks.
    vorige = -1;
    world.cue(Cue::fuse);
}

void BombController::tap(World& world) {
    if (fase != kBurning || wissel > 0) return;
    world.cue(Cue::press);
    // From 5 the first four taps leave 4, 3, 2 and 1 and stop here; the fifth reaches 0 and passes
    // the keg on.
    if (--tikken > 0) return;
    // Passed on: the next seat holds it, the device goes over.
    vorige = plek;
    // The lower bound of 1 keeps the remainder from dividing by zero when the order is empty.
    plek = (plek + 1) % std::max<int>(1, static_cast<int>(tableOrder(sharedState(world)).size()));
    tikken = kTapsToPass;
    wissel = kHandOverFrames;
    world.cue(Cue::fuse);
}

void BombController::update(World& world) {
    auto& s = sharedState(world);
    if (fase == kBurning) {
        // The fuse burns on during the hand-over. A bang in it falls to the receiving seat,
        // because plek has already moved.
        if (wissel > 0) --wissel;
        if (--lont > 0) return;
        fase = kBang;
        knal = kBangFrames;
        world.cue(Cue::bang);
        return;
    }
    // The phase is tested first, so knal counts down only during the bang.
    if (fase != kBang || --knal > 0) return;
    fase = kDone;
    // The holder pays, the seat that passed it on last drinks.
    const auto order = tableOrder(s);
    std::vector<TableSeatResult> results;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A seat starts with no outcome and no note; only the holder and the last passer get more.
        TableSeatResult r{order[i], 0, -1, SeatNote::none};
        // The holder is tested before the passer: in an order of one seat both places are 0, and
        // that seat counts as the holder.
        if (static_cast<int>(i) == plek) {
            r.outcome = kResultCoins;
            r.note = SeatNote::held;
        } else if (static_cast<int>(i) == vorige) {
            r.outcome = kResultSip;
            r.note = SeatNote::passed;
        }
        results.push_back(r);
    }
    showTableResult(world, kBombGame, results);
}

void BombController::draw(World& world, Canvas& canvas) {
    if (fase == kExplained) return;
    const auto& s = sharedState(world);
    const auto& texts = tableTexts(s, kBombGame);
    const int now = holder(s);
    if (fase == kBurning && now) {
        // Whose hands it is in; in the hand-over, whose it becomes.
        const std::string line = wissel > 0 ? fillIn(texts.settle, "{naam}", s.player[now])
                                            : fillIn(texts.turn, "{naam}", s.player[now]);
        drawSeatPlateText(canvas, s, now, line, kCentreX, kPlateY, kPlateWidth);
    }
    // The round of the table.
    drawSeatSlate(canvas, s, texts.title, fase != kDone ? now : 0, kFlame, nullptr);
    if (fase == kBurning) {
        // How many taps the holder still owes, over the bar under the round.
        drawPlatedText(canvas, FontRole::message, fillIn(texts.hold, "{n}", formatNumber(tikken)),
                       (kRound.left + kRound.right) / 2, kRound.bottom + 58, HAlign::centre, colors::white, 18, 4);
    }
}

// Hands every value that changes during a round to the archive, the hidden fuse included, under
// the same names as the fields.
void BombController::fields(Archive& a) {
    a("fase", fase);
    a("lont", lont);
    a("plek", plek);
    a("tikken", tikken);
    a("vorige", vorige);
    a("wissel", wissel);
    a("knal", knal);
}

void BombStartButton::act(World& world) {
    for (auto* backdrop : world.each<BombBackdrop>()) backdrop->info = 0;
    world.create<BombKeg>(kBombKegX, kBombKegY);
    if (auto* c = controllerOf(world)) c->light(world);
    world.remove(*this);
}

std::string BombStartButton::caption(World& world) const { return tableTexts(sharedState(world), kBombGame).start; }

void BombKeg::onPress(World& world) {
    auto* c = controllerOf(world);
    // The same conditions as in tap, tested here too so that the keg is squashed only by a tap
    // that counts.
    if (!c || c->fase != BombController::kBurning || c->wissel > 0) return;
    c->tap(world);
    frame = 1;
    // The timer's end puts frame back to 0, so the squash lasts four frames.
    setTimer(kSquashTimer, kSquashFrames);
}

void BombKeg::draw(World& world, Canvas& canvas) {
    const auto* c = controllerOf(world);
    // The phases are numbered in order, so this holds from the bang on through the result.
    const bool banged = c && c->fase >= BombController::kBang;
    if (!banged) {
        // The keg trembles a little; more as it is tapped.
        const double shake = std::sin(static_cast<double>(world.frameCount()) * 1.7) * (frame == 1 ? 3 : 1.2);
        // The tilt comes from the frame count through a sine, so drawing takes nothing from the
        // random numbers that set the fuse.
        canvas.image(image, static_cast<int>(frame), x, y, 1, 1, shake, colors::white, 1);
        // The spark at the fuse's end sputters; how much fuse is left nobody can see.
        const double flicker = 0.8 + 0.25 * std::sin(static_cast<double>(world.frameCount()) * 2.3);
        if (c && c->fase == BombController::kBurning)
            canvas.image("bomb_spark", 0, x + kFuseTipDX, y + kFuseTipDY, flicker, flicker,
                         static_cast<double>(world.frameCount() * 17 % 360), colors::white, 1);
        // The count is hidden during the hand-over, when taps do nothing.
        if (c && c->fase == BombController::kBurning && c->wissel == 0)
            drawPlatedText(canvas, FontRole::panelTitle, formatNumber(c->tikken), x, y + 20, HAlign::centre,
                           colors::white, 24, 6);
        return;
    }
    // After the bang the keg lies lower, flattened, tilted and faded, under the burst drawn next.
    canvas.image(image, 0, x, y + 30, 1, 0.8, 8, colors::white, 0.6);
    canvas.image("bomb_bang", 0, x, y, 1, 1, 0, colors::white, 1);
}

// The keg is left out here, as the start button makes it when the round begins.
void buildBeerBomb(World& world) {
    world.create<BombController>(0, 0);
    world.create<BombBackdrop>(kCentreX, kCentreY);
    world.create<BombStartButton>(kCentreX, kStartButtonY);
}

void defineBeerBombKinds(World& world) { world.defineKinds<BombController, BombBackdrop, BombStartButton, BombKeg>(); }

}  // namespace tk
