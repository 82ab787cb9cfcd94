#include "sim/bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/die.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "minigames/minigame_visit.h"
#include "minigames/beer_bomb.h"
#include "minigames/cheers.h"
#include "minigames/pour_it.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "state/screen_names.h"

namespace tk::sim {

namespace {

PointerEvent pointerAt(PointerEvent::Type type, Point p) {
    // A finger lands on whole pixels, which also keeps the recorded script short.
    return {type, std::round(p.x), std::round(p.y)};
}

FrameInput one(PointerEvent ev) {
    FrameInput in;
    in.pointer.push_back(ev);
    return in;
}

}  // namespace

Bot::Bot(std::uint64_t seed, double successRate) : rng_(seed), successRate_(successRate) {
    for (auto& h : hands_) {
        h.aim = kSteadiestAim + rng_.realBelow(kShakiestAim - kSteadiestAim);
        h.tapGap = rng_.intIn(kQuickestTapGap, kSlowestTapGap);
        h.takeOver = rng_.intIn(kQuickestTakeOver, kSlowestTakeOver);
        h.reaction = rng_.intIn(kQuickestReaction, kSlowestReaction);
        h.jumpy = kCalmest + rng_.realBelow(kJumpiest - kCalmest);
    }
}

bool Bot::wantsToLook() const { return walking_ || pouring_ || cheers_ || plan_.empty(); }

FrameInput Bot::step(const ScreenView* view) {
    auto pop = [this] {
        FrameInput in = std::move(plan_.front());
        plan_.pop_front();
        for (const auto& ev : in.pointer) fingerAt_ = {ev.x, ev.y};
        idle_ = 0;
        return in;
    };
    if (walking_ && view) {
        ++walkStep_;
        // A result panel ends the walk; the finger comes off the screen.
        if (view->has(BackToBoardButton::kKind)) {
            plan_.clear();
            return lift();
        }
        // Pressed before the marker could be placed: lift the finger and try again.
        if (walkStep_ == 1 && !view->has(Marker::kKind)) {
            plan_.clear();
            FrameInput in = lift();
            wait(3, 8);
            return in;
        }
        if (!plan_.empty()) return pop();
        // At the end of the line, holding still until the result shows.
        ++idle_;
        return {};
    }
    // Pour it: the tap held, the glass watched, let go where this hand thinks the foam
    // will settle on the line.
    if (pourArmed_ && plan_.empty() && view && view->pouring) {
        pourArmed_ = false;
        pouring_ = true;
        const double aim = hands_[static_cast<std::size_t>(std::clamp(view->actingSeat, 0, 6))].aim;
        pourStop_ = 1 + rng_.realBelow(2 * aim) - aim;
    }
    if (pouring_ && view) {
        if (!view->pouring) {
            pouring_ = false;  // the glass filled to the brim and stopped by itself
            return lift();
        }
        if (view->pourTop - view->pourFoam * 0.5 >= pourStop_) {
            pouring_ = false;
            return lift();
        }
        idle_ = 0;
        return {};
    }
    if (cheers_ && view) return cheersStep(*view);
    if (plan_.empty() && view) decide(*view);
    if (cheers_ && view) return cheersStep(*view);
    if (plan_.empty()) {
        ++idle_;
        return {};
    }
    return pop();
}

FrameInput Bot::lift() {
    walking_ = false;
    return one(pointerAt(PointerEvent::Type::release, fingerAt_));
}

void Bot::decide(const ScreenView& view) {
    if (view.screen == screens::kBoard) decideBoard(view);
    else if (view.screen == screens::kWalkTheLine) decideWalk(view);
    else if (view.screen == screens::kWhereIsMyBeer) decideBeer(view);
    else if (view.screen == screens::kPourIt) decidePour(view);
    else if (view.screen == screens::kBeerBomb) decideBomb(view);
    else if (view.screen == screens::kCheers) decideCheers(view);
}

void Bot::decideBoard(const ScreenView& view) {
    if (view.has(WinPanel::kKind)) {
        sawWin_ = true;
        return;
    }
    if (view.has(CompletedButton::kKind)) {
        // Read the card, act it out, then tap how it went.
        wait(2, 10);
        const bool done = rng_.realBelow(1) < successRate_;
        tapKind(view, done ? CompletedButton::kKind : FailedButton::kKind);
        return;
    }
    if (view.has(GoButton::kKind)) {
        wait(2, 10);
        tapKind(view, GoButton::kKind);
        return;
    }
    if (view.has(Die::kKind)) {
        tapKind(view, Die::kKind);
        // The cap walks and the device goes round to the next player; the turn passes
        // five frames after the throw.
        wait(5, 9);
    }
}

void Bot::decideWalk(const ScreenView& view) {
    if (view.has(BackToBoardButton::kKind)) {
        wait(5, 15);
        tapKind(view, BackToBoardButton::kKind);
        return;
    }
    if (view.has(WalkStartButton::kKind)) {
        wait(10, 30);
        tapKind(view, WalkStartButton::kKind);
        // The marker can be put down fifteen frames after the start.
        wait(16, 24);
        return;
    }
    if (!view.line.points.empty() && !view.has(Marker::kKind)) planWalk(view.line);
}

void Bot::decideBeer(const ScreenView& view) {
    if (view.has(BackToBoardButton::kKind)) {
        wait(5, 15);
        tapKind(view, BackToBoardButton::kKind);
        return;
    }
    if (view.has(BeerStartButton::kKind)) {
        wait(10, 30);
        tapKind(view, BeerStartButton::kKind);
        return;
    }
    if (view.has(glassKind(1))) {
        // Any glass may hold the beer, as far as anyone at the table can tell.
        wait(10, 40);
        tapKind(view, glassKind(rng_.intIn(1, 3)));
    }
}

void Bot::decidePour(const ScreenView& view) {
    pourArmed_ = false;
    if (view.has(BackToBoardButton::kKind)) {
        wait(5, 15);
        tapKind(view, BackToBoardButton::kKind);
        return;
    }
    if (view.has(PourStartButton::kKind)) {
        wait(10, 30);
        tapKind(view, PourStartButton::kKind);
        return;
    }
    if (view.pourWaiting) {
        // The device goes to the seat named, who takes hold of the tap.
        wait(10, 40);
        if (const auto* tap = view.find(PourTap::kKind)) {
            plan_.push_back(one(pointerAt(PointerEvent::Type::press, tap->centre)));
            pourArmed_ = true;
        }
    }
}

void Bot::decideBomb(const ScreenView& view) {
    if (view.has(BackToBoardButton::kKind)) {
        bombHolder_ = 0;
        wait(5, 15);
        tapKind(view, BackToBoardButton::kKind);
        return;
    }
    if (view.has(BombStartButton::kKind)) {
        bombHolder_ = 0;
        wait(10, 30);
        tapKind(view, BombStartButton::kKind);
        return;
    }
    if (!view.bombInHand) return;
    const auto& hand = hands_[static_cast<std::size_t>(std::clamp(view.actingSeat, 0, 6))];
    // A new holder first takes the device, then taps as fast as its hand goes.
    if (view.actingSeat != bombHolder_) {
        bombHolder_ = view.actingSeat;
        wait(kQuickestTakeOver / 2, hand.takeOver);
    }
    tapKind(view, BombKeg::kKind);
    wait(0, hand.tapGap);
}

void Bot::decideCheers(const ScreenView& view) {
    if (view.has(BackToBoardButton::kKind)) {
        wait(5, 15);
        tapKind(view, BackToBoardButton::kKind);
        return;
    }
    if (view.has(CheersStartButton::kKind)) {
        wait(10, 30);
        tapKind(view, CheersStartButton::kKind);
        return;
    }
    if (!view.cheersGathering) return;
    // Every seat puts a finger on its own coaster, each in its own time.
    cheers_ = true;
    cheersGreenSeen_ = false;
    cheersClock_ = 0;
    for (int seat = 1; seat <= 6; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        cheersDown_[s] = false;
        cheersLiftAt_[s] = -1;
        cheersPressAt_[s] = -1;
        if (const auto* c = view.find(seatKey(Coaster::kKindPrefix, seat))) {
            cheersCoaster_[s] = c->centre;
            cheersPressAt_[s] = rng_.intIn(1, 25);
        }
    }
}

FrameInput Bot::cheersStep(const ScreenView& view) {
    idle_ = 0;
    FrameInput in;
    if (view.has(BackToBoardButton::kKind) || !(view.cheersGathering || view.cheersFilling || view.cheersGreen)) {
        // The round is over: any finger still down comes off.
        for (int seat = 1; seat <= 6; ++seat)
            if (cheersDown_[static_cast<std::size_t>(seat)]) {
                cheersDown_[static_cast<std::size_t>(seat)] = false;
                auto ev = pointerAt(PointerEvent::Type::release, cheersCoaster_[static_cast<std::size_t>(seat)]);
                ev.finger = seat;
                in.pointer.push_back(ev);
            }
        cheers_ = false;
        return in;
    }
    ++cheersClock_;
    if (view.cheersGreen && !cheersGreenSeen_) {
        cheersGreenSeen_ = true;
        for (int seat = 1; seat <= 6; ++seat) {
            const auto& hand = hands_[static_cast<std::size_t>(seat)];
            cheersLiftAt_[static_cast<std::size_t>(seat)] = cheersClock_ + hand.reaction + rng_.intIn(0, 4);
        }
    }
    for (int seat = 1; seat <= 6; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        auto event = [&](PointerEvent::Type type) {
            auto ev = pointerAt(type, cheersCoaster_[s]);
            ev.finger = seat;
            in.pointer.push_back(ev);
        };
        if (cheersPressAt_[s] == cheersClock_ && view.cheersGathering) {
            cheersDown_[s] = true;
            event(PointerEvent::Type::press);
            continue;
        }
        if (!cheersDown_[s]) continue;
        const bool tooEarly = view.cheersFilling && rng_.realBelow(1) < hands_[s].jumpy;
        if (tooEarly || cheersLiftAt_[s] == cheersClock_) {
            cheersDown_[s] = false;
            event(PointerEvent::Type::release);
        }
    }
    return in;
}

void Bot::wait(int minFrames, int maxFrames) {
    for (int n = rng_.intIn(minFrames, maxFrames); n > 0; --n) plan_.emplace_back();
}

void Bot::tap(Point p) {
    plan_.push_back(one(pointerAt(PointerEvent::Type::press, p)));
    plan_.push_back(one(pointerAt(PointerEvent::Type::release, p)));
}

void Bot::tapKind(const ScreenView& view, std::string_view kind) {
    if (const auto* e = view.find(kind)) tap(e->centre);
}

void Bot::planWalk(const ThickPolyline& line) {
    const auto& pts = line.points;
    const double speed = finger_.minSpeed + rng_.realBelow(finger_.maxSpeed - finger_.minSpeed);
    auto jitter = [this](double amount) { return rng_.realBelow(2 * amount) - amount; };

    plan_.push_back(one(pointerAt(PointerEvent::Type::press, {pts.front().x + jitter(6), pts.front().y + jitter(6)})));
    // Sample the path every `speed` pixels of its length.
    std::vector<double> at(pts.size(), 0.0);  // length of the path up to each point
    for (std::size_t i = 1; i < pts.size(); ++i)
        at[i] = at[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    double drift = 0, slipOffset = 0;
    int slipLeft = 0;
    std::size_t seg = 0;
    for (double s = speed; s < at.back(); s += speed) {
        while (seg + 2 < pts.size() && at[seg + 1] < s) ++seg;
        const Point a = pts[seg], b = pts[seg + 1];
        const double len = at[seg + 1] - at[seg];
        const double t = len > 0 ? (s - at[seg]) / len : 0;
        const double nx = len > 0 ? -(b.y - a.y) / len : 0, ny = len > 0 ? (b.x - a.x) / len : 0;  // sideways
        drift = std::clamp(drift + jitter(3), -finger_.wobble, finger_.wobble);
        if (slipLeft == 0 && rng_.realBelow(1) < finger_.slipChance) {
            slipLeft = rng_.intIn(finger_.minSlip, finger_.maxSlip);
            const double off = finger_.minSlipOffset + rng_.realBelow(finger_.maxSlipOffset - finger_.minSlipOffset);
            slipOffset = rng_.intIn(0, 1) ? off : -off;
        }
        const double side = drift + (slipLeft > 0 ? slipOffset : 0);
        if (slipLeft > 0) --slipLeft;
        plan_.push_back(one(pointerAt(PointerEvent::Type::move,
                                      {a.x + t * (b.x - a.x) + nx * side, a.y + t * (b.y - a.y) + ny * side})));
    }
    // The last step lands on the end of the line.
    plan_.push_back(one(pointerAt(PointerEvent::Type::move, pts.back())));
    walking_ = true;
    walkStep_ = 0;
}

}  // namespace tk::sim
