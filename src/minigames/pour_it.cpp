/*
 * Runs a pouring contest for a whole table: the seats take turns filling one glass towards a line,
 * and their scores are compared at the end. The start button moves the controller out of its
 * explanation phase and creates the tap; pressing the tap starts the beer, and letting go stops
 * it. From there update carries the seat through pouring, settling and showing, then moves plek
 * on. Beer and foam are heights measured in units of the line, so 1 is exactly at the line, and
 * become pixels only in draw.
 */
#include "minigames/pour_it.h"

#include <algorithm>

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
// The tally is the seat slate right of the glass.
constexpr const Box& kTally = kSeatSlate;
constexpr Color kBrassLine{255, 215, 94};
// The beer and foam images are 100 and 60 px high at scale 1.
constexpr double kBeerImageHeight = 100, kFoamImageHeight = 60;

PourController* controllerOf(World& world) { return world.first<PourController>(); }

}  // namespace

void PourController::onCreate(World& world) {
    auto& rng = world.rng();
    for (int seat = 1; seat <= kSeats; ++seat) {
        // Drawn once per seat and centred on the base speed: a spread of 0.2, say, would give 0.9
        // to 1.1 times kBaseSpeed.
        snelheid[seat] = kBaseSpeed * (1 - kSpeedSpread / 2 + rng.realBelow(kSpeedSpread));
        // Below zero means not poured yet; the checks for >= 0 in update and draw rely on it.
        score[seat] = -1;
    }
}

// Gives 0 once plek has run past the last seat, which is how update learns that the round is over.
int PourController::seatNow(const SharedState& s) const {
    const auto order = tableOrder(s);
    return plek >= 0 && plek < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(plek)] : 0;
}

void PourController::startPour(World& world) {
    // A press while the glass settles or a score shows is ignored, so a seat gets one pour per
    // turn.
    if (fase != kWaiting) return;
    fase = kPouring;
    world.cue(Cue::pour);
}

void PourController::stopPour(World& world) {
    // Both the release and a full glass end up here. After a stop at the brim the finger still has
    // to lift, and that later call must not restart the settling.
    if (fase != kPouring) return;
    fase = kSettling;
    // The settling works out the foam afresh from this height; shrinking schuim itself frame by
    // frame would compound.
    schuimbegin = schuim;
    tijd = kSettleFrames;
    world.cue(Cue::fizz);
}

// The finger may have slid off the tap by then; the release still ends the pour.
void PourController::onReleaseAnywhere(World& world) { stopPour(world); }

void PourController::update(World& world) {
    auto& s = sharedState(world);
    const int seat = seatNow(s);
    switch (fase) {
        case kPouring: {
            const double v = seat ? snelheid[seat] : kBaseSpeed;
            bier += v;
            schuim = std::min(kFoamMax, schuim + v * kFoamRate);
            // A glass poured to the brim stops by itself: beer over the edge counts as
            // the brim.
            if (bier + schuim >= kBrim) {
                // The beer gives way, not the foam, so the two add up to exactly kBrim: with a
                // brim of 1.3 and foam of 0.2, the beer is set to 1.1.
                bier = kBrim - schuim;
                stopPour(world);
            }
            break;
        }
        case kSettling:
            --tijd;
            // Falls in a straight line from the full foam to its kFoamKeep share. If that share
            // were 0.4, 0.7 of the foam would be left halfway.
            schuim = schuimbegin * (kFoamKeep + (1 - kFoamKeep) * std::max(0, tijd) / kSettleFrames);
            if (tijd <= 0) {
                // Scored only now, on the beer plus the foam that is left, so a player has to
                // allow for the sinking.
                if (seat) score[seat] = scoreOf(bier + schuim);
                fase = kShowing;
                tijd = kShowFrames;
            }
            break;
        case kShowing:
            if (--tijd > 0) break;
            // Must come before the seatNow call below, which then answers for the next seat; the
            // local seat is still the one that just poured.
            ++plek;
            bier = schuim = 0;
            if (seatNow(s)) {
                fase = kWaiting;
                break;
            }
            fase = kDone;
            {
                // Every seat has poured: the closest drink, the farthest pay.
                const auto order = tableOrder(s);
                std::vector<double> scores;
                // NaN holds the place of a seat without a score, so that outcome[i] keeps matching
                // order[i].
                for (int o : order) scores.push_back(score[o] >= 0 ? score[o] : NAN);
                const auto outcome = bestAndWorst(scores);
                std::vector<TableSeatResult> results;
                for (std::size_t i = 0; i < order.size(); ++i)
                    results.push_back({order[i], outcome[i], score[order[i]], SeatNote::none});
                showTableResult(world, kPourGame, results);
            }
            break;
        default: break;
    }
}

void PourController::draw(World& world, Canvas& canvas) {
    if (fase == kExplained) return;
    const auto& s = sharedState(world);
    const double lineY = kPourInnerBottom - kPourLineHeight;
    // Painted from back to front: the front of the glass comes last, over beer, foam and stream.
    canvas.image("pour_glass_back", 0, kPourGlassX, kPourGlassBottom, 1, 1, 0, colors::white, 1);
    // Screen y grows downwards, so a higher level is a smaller y. With a line height of 400 px,
    // beer at 0.5 stands 200 px high, which is scale 2 for its image.
    const double beerTop = kPourInnerBottom - bier * kPourLineHeight;
    if (bier > 0)
        canvas.image("pour_beer", 0, kPourGlassX, kPourInnerBottom, 1, bier * kPourLineHeight / kBeerImageHeight, 0,
                     colors::white, 1);
    if (schuim > 0)
        canvas.image("pour_foam", 0, kPourGlassX, beerTop, 1, schuim * kPourLineHeight / kFoamImageHeight, 0,
                     colors::white, 1);
    if (fase == kPouring) {
        // The stream ends halfway into the foam, so no gap shows above it as the level rises.
        const double streamTop = kPourTapY - 4, streamBottom = beerTop - schuim * kPourLineHeight * 0.5;
        canvas.image("pour_stream", 0, kPourGlassX, streamTop, 1, std::max(0.0, streamBottom - streamTop) / 100, 0,
                     colors::white, 1);
    }
    canvas.image("pour_glass_front", 0, kPourGlassX, kPourGlassBottom, 1, 1, 0, colors::white, 1);
    const int seat = seatNow(s);
    const auto& texts = tableTexts(s, kPourGame);
    if (fase != kDone && seat) {
        drawSeatPlateText(canvas, s, seat, fillIn(texts.turn, "{naam}", s.player[seat]), kCentreX, kPlateY, kPlateWidth);
        // What to do now, over the bar under the tally.
        const std::string& hint = fase == kWaiting || fase == kPouring ? texts.hold : texts.settle;
        if (fase != kShowing)
            drawPlatedText(canvas, FontRole::message, hint, (kTally.left + kTally.right) / 2, kTally.bottom + 58,
                           HAlign::centre, colors::white, 18, 4);
    }
    // The score just poured, beside the glass at the line.
    if (fase == kShowing && seat && score[seat] >= 0)
        drawPlatedText(canvas, FontRole::panelTitle, formatNumber(score[seat]), kPourGlassX + 250, lineY, HAlign::centre,
                       score[seat] < 0.5 ? kBrassLine : colors::white, 24, 6);
    drawTally(world, canvas);
}

void PourController::drawTally(World& world, Canvas& canvas) {
    const auto& s = sharedState(world);
    drawSeatSlate(canvas, s, catalogOr(s.taal, 1).score, fase != kDone ? seatNow(s) : 0, kBrassLine, &score);
}

void PourController::fields(Archive& a) {
    a("fase", fase);
    a("plek", plek);
    a("bier", bier);
    a("schuim", schuim);
    a("schuimbegin", schuimbegin);
    a("tijd", tijd);
    // Seats count from 1, so entry 0 of these arrays is not archived.
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("snelheid", seat), snelheid[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("score", seat), score[seat]);
}

void PourStartButton::act(World& world) {
    for (auto* backdrop : world.each<PourBackdrop>()) backdrop->info = 0;
    if (auto* c = controllerOf(world)) c->fase = PourController::kWaiting;
    // The tap exists only from here on, so there is nothing to press while the explanation shows.
    world.create<PourTap>(kPourGlassX, kPourTapY);
    world.remove(*this);
}

std::string PourStartButton::caption(World& world) const { return tableTexts(sharedState(world), kPourGame).start; }

void PourTap::onPress(World& world) {
    if (auto* c = controllerOf(world)) c->startPour(world);
}

void PourTap::update(World& world) {
    const auto* c = controllerOf(world);
    // Taken from the phase on each update, so the tap also closes when the glass stops at the brim
    // with the finger still down.
    frame = c && c->fase == PourController::kPouring ? 1 : 0;
}

void buildPourIt(World& world) {
    world.create<PourController>(0, 0);
    world.create<PourBackdrop>(kCentreX, kCentreY);
    world.create<PourStartButton>(kCentreX, kStartButtonY);
}

void definePourItKinds(World& world) { world.defineKinds<PourController, PourBackdrop, PourStartButton, PourTap>(); }

}  // namespace tk
