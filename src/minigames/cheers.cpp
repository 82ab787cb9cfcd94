/*
 * Runs a reaction game: every playing seat holds a finger on its coaster while a glass fills, and
 * lifts it when the beer turns green. Pointer events record who holds and when they let go, update
 * moves the phases along, and finish turns the lifts into results. With a single touch point the
 * seats play one after another, with a pause between them, and are ranked together after the last.
 * The arrays vinger and op are indexed by seat number: the finger now on the coaster (0 for none),
 * and the lift, kept as a frame count or as one of two marks, kNotYet and kEarly.
 */
#include "minigames/cheers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cues/sound_cues.h"
#include "look/plated_text.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "engine/numbers.h"
#include "draw/shape.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr double kCentreX = kTableCentreX, kCentreY = kTableCentreY, kStartButtonY = kTableStartButtonY;
constexpr double kPlateY = kTablePlateY, kPlateWidth = 1000;
constexpr double kCoasterRadius = 130;  // the touch circle, a little past the drawn coaster
// The glass in the middle: the pour glass at this scale.
constexpr double kGlassScale = 0.75, kInnerBottomRise = 20 * kGlassScale, kLineHeight = 360 * kGlassScale;
constexpr Color kGreenBeer{80, 230, 90};

CheersController* controllerOf(World& world) { return world.first<CheersController>(); }

// The coasters round the edge: the bottom first, then up the right, across the top and
// down the left, clear of the title and of the glass.
constexpr std::array<std::array<Point, 6>, 7> kPlaces = {{
    {},
    {},
    {{{300, 820}, {1620, 820}}},
    {{{300, 820}, {960, 950}, {1620, 820}}},
    {{{300, 860}, {1620, 860}, {1620, 400}, {300, 400}}},
    {{{300, 860}, {960, 950}, {1620, 860}, {1620, 400}, {300, 400}}},
    {{{280, 880}, {720, 950}, {1200, 950}, {1640, 880}, {1640, 400}, {280, 400}}},
}};

}  // namespace

// Both numbers are clamped, so the lookup always lands on a filled entry of the table: one seat
// uses the layout for two. Seat 2 of 3 gets the bottom middle, (960, 950).
Point coasterPlace(int seats, int seat) {
    seats = std::clamp(seats, 2, 6);
    seat = std::clamp(seat, 1, seats);
    return kPlaces[static_cast<std::size_t>(seats)][static_cast<std::size_t>(seat - 1)];
}

void CheersController::onCreate(World&) {
    // A 0 left here would count as a lift at the very moment of green, so each seat starts with
    // its own mark for no lift.
    for (auto& v : op) v = kNotYet;
}

void CheersController::begin(World& world) {
    if (fase != kExplained) return;
    // Fewer than two touch points means the seats can't all hold at once, so they take turns. This
    // is settled once, at the start.
    eenvinger = world.services().touchPoints() < 2 ? 1 : 0;
    plek = 0;
    fase = kGathering;
}

// The seats whose fingers count now: the whole order, or with one pointer just the seat at plek.
// An empty answer after the last seat is what tells update that the game is over.
std::vector<int> CheersController::playing(const SharedState& s) const {
    const auto order = tableOrder(s);
    if (!eenvinger) return order;
    if (plek < 0 || plek >= static_cast<int>(order.size())) return {};
    return {order[static_cast<std::size_t>(plek)]};
}

int CheersController::coasterAt(World& world, Point p) const {
    // The places follow the number of seats in play, even when one seat plays alone, so that the
    // hit test matches the coasters the start button laid out.
    const int seats = sharedState(world).seatsInPlay();
    for (int seat : playing(sharedState(world))) {
        const Point c = coasterPlace(seats, seat);
        if (std::hypot(p.x - c.x, p.y - c.y) <= kCoasterRadius) return seat;
    }
    return 0;
}

void CheersController::onFinger(World& world, const PointerEvent& ev) {
    // Moves are ignored: a finger that slides off its coaster still counts as holding until it is
    // lifted.
    if (ev.type == PointerEvent::Type::move) return;
    if (ev.type == PointerEvent::Type::press) {
        // A finger goes down on a free coaster of a seat playing, while they gather.
        if (fase != kGathering) return;
        const int seat = coasterAt(world, {ev.x, ev.y});
        // Seat 0 means the touch missed; a coaster that already has a finger keeps it.
        if (!seat || vinger[seat] != 0) return;
        for (int other : playing(sharedState(world)))
            if (nearlyEqual(vinger[other], ev.finger)) return;  // one finger, one coaster
        vinger[seat] = ev.finger;
        world.cue(Cue::press);
        return;
    }
    // A release is matched by finger and not by position, so it counts wherever the finger leaves
    // the screen.
    for (int seat : playing(sharedState(world)))
        if (nearlyEqual(vinger[seat], ev.finger)) lift(world, seat);
}

// Frees the coaster in any phase, but records a lift only while filling or green. While they
// gather, a seat may let go and press again at no cost. The test for kNotYet makes the first lift
// final.
void CheersController::lift(World& world, int seat) {
    vinger[seat] = 0;
    if (fase == kFilling && nearlyEqual(op[seat], kNotYet)) {
        op[seat] = kEarly;  // before green: three coins, whatever comes after
        world.cue(Cue::coinsLost);
    } else if (fase == kGreen && nearlyEqual(op[seat], kNotYet)) {
        // Frames since green; a lift before the next update gives 0, which is a valid time.
        op[seat] = tijd;
    }
}

void CheersController::update(World& world) {
    const auto& s = sharedState(world);
    const auto seats = playing(s);
    // std::all_of is true for an empty range, so the extra test keeps a round without seats from
    // starting or finishing by itself.
    auto allOf = [&](auto test) { return !seats.empty() && std::all_of(seats.begin(), seats.end(), test); };
    switch (fase) {
        case kGathering:
            // All fingers must be down in the same frame; one that let go again while waiting for
            // the others holds up the start.
            if (allOf([&](int seat) { return vinger[seat] != 0; })) {
                fase = kFilling;
                vol = 0;
                wacht = world.rng().intIn(kShortestWait, kLongestWait);
                world.cue(Cue::pour);
            }
            break;
        case kFilling:
            // The level stops at full, while green depends on wacht alone, so the level isn't what
            // sets off the green.
            vol = std::min(kFillFrames, vol + 1);
            // When everyone has lifted early there is nobody left to wait for. If only some have,
            // the round goes on for the rest.
            if (allOf([&](int seat) { return nearlyEqual(op[seat], kEarly); })) {
                finish(world);
                break;
            }
            if (--wacht > 0) break;
            fase = kGreen;
            tijd = 0;
            world.cue(Cue::green);
            break;
        case kGreen:
            ++tijd;
            // A seat still holding at the limit gets the limit as its time, so the round ends even
            // if nobody lifts.
            if (tijd >= kSlowestLift)
                for (int seat : seats)
                    if (nearlyEqual(op[seat], kNotYet)) op[seat] = tijd;
            // Early seats pass this test too, as their mark also differs from kNotYet.
            if (allOf([&](int seat) { return !nearlyEqual(op[seat], kNotYet); })) finish(world);
            break;
        case kShowing:
            // Here tijd counts down the pause, where in the green phase it counted up.
            if (--tijd > 0) break;
            ++plek;
            vol = 0;
            // The seats are asked for again because plek has just moved. With three seats, plek 3
            // gives none and the game is done.
            fase = playing(s).empty() ? kDone : kGathering;
            // The phase is already kDone, so finish skips its one-pointer branch and goes on to
            // the ranking.
            if (fase == kDone) finish(world);
            break;
        default: break;
    }
}

void CheersController::finish(World& world) {
    const auto& s = sharedState(world);
    // One pointer: this seat's round is over; the next one's begins after a look at it.
    if (eenvinger && fase != kDone) {
        for (auto& v : vinger) v = 0;
        fase = kShowing;
        tijd = kShowFrames;
        return;
    }
    fase = kDone;
    for (auto& v : vinger) v = 0;
    const auto order = tableOrder(s);
    // The early pay; of the others the fastest drink and the slowest pay.
    std::vector<double> times;
    // NAN stands for a seat without a time, so its lift mark can't be taken for a fast one.
    for (int seat : order) times.push_back(op[seat] >= 0 ? op[seat] : NAN);
    const auto outcome = bestAndWorst(times);
    std::vector<TableSeatResult> results;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int seat = order[i];
        const bool early = nearlyEqual(op[seat], kEarly);
        // The time shown in milliseconds.
        const double ms = op[seat] >= 0 ? std::round(op[seat] * 1000.0 / 30) : -1;
        // An early seat pays whatever the ranking gave it. The time is frames turned into
        // milliseconds, 9 frames becoming 300, or -1 where there is none.
        results.push_back({seat, early ? kResultCoins : outcome[i], ms, early ? SeatNote::early : SeatNote::none});
    }
    showTableResult(world, kCheersGame, results);
}

void CheersController::draw(World& world, Canvas& canvas) {
    if (fase == kExplained) return;
    const auto& s = sharedState(world);
    const auto& texts = tableTexts(s, kCheersGame);
    // The glass in the middle: empty while they gather, filling, then green.
    const double bottom = kCheersGlassBottom, inner = bottom - kInnerBottomRise;
    canvas.image("pour_glass_back", 0, kCheersGlassX, bottom, kGlassScale, kGlassScale, 0, colors::white, 1);
    const double level = fase == kGreen || (fase >= kShowing && vol > 0) ? 1.0
                         : fase == kFilling                                ? static_cast<double>(vol) / kFillFrames
                                                                           : 0.0;
    const Color beer = fase == kGreen ? kGreenBeer : colors::white;
    if (level > 0) {
        // One picture is stretched up from the glass's inner bottom: the line height is 270, so a
        // full glass has a vertical scale of 2.7 and a half one 1.35. The foam sits at the same
        // level and thickens with it.
        canvas.image("pour_beer", 0, kCheersGlassX, inner, kGlassScale, level * kLineHeight / 100, 0, beer, 1);
        canvas.image("pour_foam", 0, kCheersGlassX, inner - level * kLineHeight, kGlassScale, level * 0.5, 0, colors::white,
                     1);
    }
    canvas.image("pour_glass_front", 0, kCheersGlassX, bottom, kGlassScale, kGlassScale, 0, colors::white, 1);
    if (fase == kGreen) canvas.image("cheers_glow", 0, kCheersGlassX, bottom - 200, 1, 1, 0, colors::white, 1);
    // Who is to act, and what now.
    const auto seats = playing(s);
    if (eenvinger && !seats.empty() && fase != kDone)
        drawSeatPlateText(canvas, s, seats.front(), fillIn(texts.turn, "{naam}", s.player[seats.front()]), kCentreX,
                          kPlateY, kPlateWidth);
    const std::string& hint = fase == kGathering ? texts.hold : texts.settle;
    // With one pointer the seat's name plate takes the usual height, so the hint moves down to
    // 250.
    if (fase == kGathering || fase == kFilling)
        drawPlatedText(canvas, FontRole::message, hint, kCentreX, eenvinger ? 250 : kPlateY, HAlign::centre, colors::white,
                       18, 4);
    // Under the two plates at the top: the bottom edge holds coasters with three, five or
    // six seats.
    if (eenvinger && fase == kGathering)
        drawPlatedText(canvas, FontRole::message, tableResultTexts(s).onePointer, kCentreX, 328, HAlign::centre,
                       colors::white, 18, 4);
}

void CheersController::fields(Archive& a) {
    a("fase", fase);
    a("eenvinger", eenvinger);
    a("plek", plek);
    a("wacht", wacht);
    a("tijd", tijd);
    a("vol", vol);
    // The arrays go in seat by seat, each value under a key made from its name and the seat
    // number; entry 0 is no seat and is left out.
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("vinger", seat), vinger[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("op", seat), op[seat]);
}

void CheersStartButton::act(World& world) {
    for (auto* backdrop : world.each<CheersBackdrop>()) backdrop->info = 0;
    const int seats = sharedState(world).seatsInPlay();
    for (int seat = 1; seat <= seats; ++seat) {
        const Point p = coasterPlace(seats, seat);
        // The kind's name is built from the prefix and the seat, the way the family is registered
        // in defineCheersKinds, whose callback tells the coaster its seat.
        world.createKind(seatKey(Coaster::kKindPrefix, seat), p.x, p.y);
    }
    if (auto* c = controllerOf(world)) c->begin(world);
    // The button goes once the game has begun, so it can't lay out a second set of coasters.
    world.remove(*this);
}

std::string CheersStartButton::caption(World& world) const { return tableTexts(sharedState(world), kCheersGame).start; }

void Coaster::draw(World& world, Canvas& canvas) {
    const auto& s = sharedState(world);
    const auto* c = controllerOf(world);
    const bool playing = c && [&] {
        for (int seat2 : c->playing(s))
            if (seat2 == seat) return true;
        return false;
    }();
    const bool down = c && c->vinger[seat] != 0;
    // Seats waiting for their turn are dimmed; once the game is done all coasters show in full.
    const double alpha = playing || (c && c->fase == CheersController::kDone) ? 1 : 0.45;
    // The coaster in the seat's colour, its cap and name on it; pressed down it sinks a little.
    const double scale = down ? 0.94 : 1;
    canvas.image(image, down ? 1 : 0, x, y, scale, scale, 0, s.kl[seat], alpha);
    drawCap(canvas, s, seat, x, y - 18, 0.9, CapNumber::none);
    // The name is fitted to 220 pixels and then drawn at 0.8 of that size, so it takes up at most
    // about 176.
    const FittedLine name = fitTitle(canvas, FontRole::playerName, s.player[seat], 220);
    const double h = canvas.lineHeight(FontRole::playerName) * name.size * 0.8;
    const double w = canvas.textWidth(FontRole::playerName, name.text, name.size * 0.8);
    canvas.textLine(FontRole::playerName, name.text, x - w / 2, y + 40 - h / 2, colors::white, alpha, name.size * 0.8);
}

void buildCheers(World& world) {
    world.create<CheersController>(0, 0);
    world.create<CheersBackdrop>(kCentreX, kCentreY);
    world.create<CheersStartButton>(kCentreX, kStartButtonY);
}

void defineCheersKinds(World& world) {
    world.defineKinds<CheersController, CheersBackdrop, CheersStartButton>();
    world.defineFamily<Coaster>(Coaster::kKindPrefix, kSeats, [](Coaster& e, int seat) { e.seat = seat; });
}

}  // namespace tk
