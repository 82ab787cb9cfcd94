// The minigames for the whole table: the order of the seats, the best and the worst,
// pour it's scores and ties from two seats to six, the result on every seat booked by
// the board, the fields in the saved game, and the pick among all minigames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
#include "minigames/beer_bomb.h"
#include "minigames/cheers.h"
#include "minigames/pour_it.h"
#include "minigames/table_minigame.h"
#include "engine/numbers.h"
#include "state/snapshot.h"

namespace tk {
namespace {

using test::Driver;

std::string settingsFor(int players) { return "[settings]\naantalspelers = " + std::to_string(players - 1) + "\n"; }

TEST(TableMinigame, TheSeatsPlayFromTheThrowerRoundTheTable) {
    struct Case {
        int players;
        double thrower;
        std::vector<int> order;
    };
    const Case cases[] = {
        {2, 2, {2, 1}},
        {2, 1, {1, 2}},
        {6, 4, {4, 5, 6, 1, 2, 3}},
        {4, 0, {1, 2, 3, 4}},  // no player (a developer key): from seat 1
        {3, 5, {1, 2, 3}},     // a seat not in play: from seat 1
    };
    for (const auto& c : cases) {
        SharedState s;
        s.aantalspelers = c.players - 1;
        s.minigamespeler = c.thrower;
        EXPECT_EQ(tableOrder(s), c.order) << c.players << " players, thrower " << c.thrower;
    }
}

TEST(TableMinigame, TheBestTakeASipTheWorstLoseCoinsAndTiesCountForEverySeat) {
    constexpr int S = kResultSip, C = kResultCoins;
    struct Case {
        std::vector<double> scores;
        std::vector<int> outcome;
    };
    const Case cases[] = {
        {{12, 3, 40, 7}, {0, S, C, 0}},
        {{5, 9}, {S, C}},
        {{4, 4}, {S, S}},                            // all equal: nobody is the worst
        {{3, 3, 20, 20, 8, 1}, {0, 0, C, C, 0, S}},  // six seats, a tie for the worst
        {{2, 2, 9, 5, 9, 2}, {S, S, C, 0, C, S}},    // ties at both ends
        {{NAN, 6, 2}, {0, C, S}},                    // a seat without a score takes no part
        {{NAN, NAN}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bestAndWorst(c.scores), c.outcome) << ::testing::PrintToString(c.scores);
    }
}

// Pour it from its start, the thrower `thrower` of `players`.
Driver& startPour(Driver& d, double thrower) {
    d.start();
    d.state().minigamespeler = thrower;
    d.world().goTo(screens::kPourIt);
    d.frames(1);
    EXPECT_EQ(d.world().screenName(), screens::kPourIt);
    d.tap(PourStartButton::kKind);
    return d;
}

// One seat's pour: the tap held for `frames` frames, then the foam settles and the score
// shows until the next seat's turn.
void pour(Driver& d, int frames) {
    const Point p = d.centre(PourTap::kKind);
    d.pressAt(p.x, p.y);
    d.frames(frames);
    d.releaseAt(p.x, p.y);
    d.frames(1);
    d.frames(PourController::kSettleFrames + PourController::kShowFrames);
}

// What a pour of `frames` frames at speed v comes to, as the rules tell it.
int expectedScore(double v, int frames) {
    double bier = 0, schuim = 0;
    for (int i = 0; i < frames; ++i) {
        bier += v;
        schuim = std::min(PourController::kFoamMax, schuim + v * PourController::kFoamRate);
        if (bier + schuim >= PourController::kBrim) {
            bier = PourController::kBrim - schuim;
            break;
        }
    }
    return PourController::scoreOf(bier + schuim * PourController::kFoamKeep);
}

TEST(PourIt, EachSeatPoursInTurnAndTheClosestDrinkTheFarthestPay) {
    Driver d(7, settingsFor(3));
    startPour(d, 2);
    auto* c = d.first<PourController>();
    ASSERT_NE(c, nullptr);
    // Each seat pours at a speed of its own, near the base speed.
    for (int seat = 1; seat <= 3; ++seat) {
        EXPECT_GE(c->snelheid[seat], PourController::kBaseSpeed * 0.85 - 1e-12);
        EXPECT_LE(c->snelheid[seat], PourController::kBaseSpeed * 1.15 + 1e-12);
    }
    EXPECT_NE(c->snelheid[1], c->snelheid[2]);
    EXPECT_EQ(c->seatNow(d.state()), 2) << "the thrower pours first";

    // Seat 2 stops near the line, seat 3 far short of it, seat 1 over it.
    const std::map<int, int> held = {{2, 62}, {3, 30}, {1, 78}};
    std::map<int, int> expected;
    for (int seat : {2, 3, 1}) {
        EXPECT_EQ(c->seatNow(d.state()), seat);
        expected[seat] = expectedScore(c->snelheid[seat], held.at(seat));
        pour(d, held.at(seat));
        EXPECT_EQ(c->score[seat], expected[seat]) << "seat " << seat;
    }
    const int best = std::min_element(expected.begin(), expected.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    const int worst = std::max_element(expected.begin(), expected.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    ASSERT_NE(best, worst);

    auto* panel = d.first<TableResultPanel>();
    ASSERT_NE(panel, nullptr) << "every seat has poured";
    EXPECT_EQ(panel->uitslag[best], kResultSip);
    EXPECT_EQ(panel->uitslag[worst], kResultCoins);
    EXPECT_EQ(d.state().uitslag[best], kResultSip) << "the result waits in the shared state";
    EXPECT_EQ(d.state().uitslag[worst], kResultCoins);
    EXPECT_EQ(d.state().tally.seats[static_cast<std::size_t>(best)].won[2], 1);

    // Back on the board the results are booked on both seats at once.
    auto& s = d.state();
    s.coins[worst] = 5;
    const double glasBest = s.glas[best];
    d.tap(BackToBoardButton::kKind);
    d.frames(1);
    EXPECT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(s.glas[best], glasBest - 1);
    EXPECT_EQ(s.coins[worst], 2);
    for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(s.uitslag[seat], 0) << "booked once";
}

TEST(PourIt, TiesFromTwoSeatsToSixAndTheBrimStopsAPour) {
    struct Case {
        int players;
        std::vector<int> held;       // frames each seat holds, in the order they pour
        std::vector<int> outcome;    // by the same order
    };
    constexpr int S = kResultSip, C = kResultCoins;
    const Case cases[] = {
        {2, {60, 60}, {S, S}},                            // the same pour: no worst
        {2, {60, 20}, {S, C}},
        {6, {64, 61, 61, 400, 400, 64}, {S, 0, 0, C, C, S}},  // the brim stops two alike
    };
    for (const auto& c : cases) {
        Driver d(11, settingsFor(c.players));
        startPour(d, 1);
        auto* ctl = d.first<PourController>();
        ASSERT_NE(ctl, nullptr);
        // Every seat pours at one speed here, so equal holds tie.
        for (auto& v : ctl->snelheid) v = PourController::kBaseSpeed;
        for (int frames : c.held) pour(d, frames);
        auto* panel = d.first<TableResultPanel>();
        ASSERT_NE(panel, nullptr) << c.players;
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            const int seat = static_cast<int>(i) + 1;
            EXPECT_EQ(ctl->score[seat], expectedScore(PourController::kBaseSpeed, c.held[i])) << seat;
            EXPECT_EQ(panel->uitslag[seat], c.outcome[i]) << c.players << " players, seat " << seat;
        }
        if (c.players == 6) {
            EXPECT_EQ(ctl->score[4], PourController::scoreOf(PourController::kBrim - PourController::kFoamMax *
                                                                                       (1 - PourController::kFoamKeep)))
                << "held far too long: the glass stops at the brim";
        }
    }
}

TEST(PourIt, APerfectPourIsTalliedAndAPressOffTheTapPoursNothing) {
    Driver d(3, settingsFor(2));
    startPour(d, 1);
    auto* ctl = d.first<PourController>();
    ASSERT_NE(ctl, nullptr);
    // A press beside the tap does nothing.
    d.pressAt(1500, 200);
    d.frames(10);
    d.releaseAt(1500, 200);
    d.frames(1);
    EXPECT_EQ(ctl->fase, PourController::kWaiting);
    EXPECT_EQ(ctl->bier, 0);
    // The number of frames that lands seat 1 right on the line.
    int perfect = -1;
    for (int f = 1; f < 200 && perfect < 0; ++f)
        if (expectedScore(ctl->snelheid[1], f) == 0) perfect = f;
    ASSERT_GT(perfect, 0) << "some hold lands on the line";
    pour(d, perfect);
    pour(d, 20);
    EXPECT_EQ(ctl->score[1], 0);
    EXPECT_EQ(d.state().tally.seats[1].perfectPours, 1);
    EXPECT_EQ(d.state().tally.seats[2].perfectPours, 0);
}

// Beer bomb from the lit fuse, the thrower `thrower`.
BombController& lightBomb(Driver& d, double thrower) {
    d.start();
    d.state().minigamespeler = thrower;
    d.world().goTo(screens::kBeerBomb);
    d.frames(1);
    EXPECT_EQ(d.world().screenName(), screens::kBeerBomb);
    d.tap(BombStartButton::kKind);
    return *d.first<BombController>();
}

// The holder's taps on the keg, one every other frame.
void tapKeg(Driver& d, int taps) {
    for (int i = 0; i < taps; ++i) d.tap(BombKeg::kKind);
}

TEST(BeerBomb, TheFuseIsHiddenSixToFifteenSecondsAndFiveTapsPassTheKeg) {
    std::vector<int> fuses;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Driver d(seed, settingsFor(3));
        fuses.push_back(lightBomb(d, 1).lont);
    }
    EXPECT_GE(*std::min_element(fuses.begin(), fuses.end()), BombController::kShortestFuse);
    EXPECT_LE(*std::max_element(fuses.begin(), fuses.end()), BombController::kLongestFuse);
    EXPECT_GT(*std::max_element(fuses.begin(), fuses.end()) - *std::min_element(fuses.begin(), fuses.end()), 150)
        << "the fuse differs from visit to visit";

    Driver d(5, settingsFor(3));
    auto& c = lightBomb(d, 2);
    c.lont = 100000;  // no bang in this part
    EXPECT_EQ(c.holder(d.state()), 2) << "the thrower holds it first";
    tapKeg(d, 4);
    EXPECT_EQ(c.holder(d.state()), 2);
    EXPECT_EQ(c.tikken, 1);
    tapKeg(d, 1);
    EXPECT_EQ(c.holder(d.state()), 3) << "five taps pass it on";
    EXPECT_EQ(c.vorige, 0);
    // Taps in the hand-over count for nobody.
    tapKeg(d, 3);
    EXPECT_EQ(c.tikken, BombController::kTapsToPass);
    d.frames(BombController::kHandOverFrames);
    tapKeg(d, 5);
    EXPECT_EQ(c.holder(d.state()), 1) << "round the table";
    d.frames(BombController::kHandOverFrames);
    tapKeg(d, 5);
    EXPECT_EQ(c.holder(d.state()), 2) << "and round again";
}

TEST(BeerBomb, AtTheBangTheHolderPaysAndTheLastToPassDrinks) {
    struct Case {
        int players;
        int passes;          // times the keg is passed on before the bang
        int holder, passer;  // seats, 0 for none
    };
    const Case cases[] = {
        {2, 0, 1, 0},  // it goes off in the thrower's hands: nobody passed it on
        {2, 1, 2, 1},
        {2, 2, 1, 2},
        {6, 4, 5, 4},
        {6, 7, 2, 1},
    };
    for (const auto& c : cases) {
        Driver d(9, settingsFor(c.players));
        auto& bomb = lightBomb(d, 1);
        bomb.lont = 100000;
        for (int p = 0; p < c.passes; ++p) {
            tapKeg(d, BombController::kTapsToPass);
            d.frames(BombController::kHandOverFrames);
        }
        bomb.lont = 2;
        tapKeg(d, 2);  // taps still coming as it goes off
        d.frames(BombController::kBangFrames + 1);
        auto* panel = d.first<TableResultPanel>();
        ASSERT_NE(panel, nullptr) << c.players << " players, " << c.passes << " passes";
        for (int seat = 1; seat <= c.players; ++seat) {
            const int expected = seat == c.holder ? kResultCoins : seat == c.passer ? kResultSip : 0;
            EXPECT_EQ(panel->uitslag[seat], expected) << c.players << " players, " << c.passes << " passes, seat " << seat;
        }
        EXPECT_EQ(d.state().tally.seats[static_cast<std::size_t>(c.holder)].bombsHeld, 1);
        EXPECT_EQ(d.state().tally.seats[static_cast<std::size_t>(c.holder)].bombRun, 0);
        const int other = c.holder % c.players + 1;
        EXPECT_EQ(d.state().tally.seats[static_cast<std::size_t>(other)].bombsDodged, 1);
        // The keg does not react any more.
        const int tikken = bomb.tikken;
        tapKeg(d, 1);
        EXPECT_EQ(bomb.tikken, tikken);
    }
}

// Cheers from its start on a device of `points` fingers, the thrower `thrower`.
CheersController& startCheers(Driver& d, int points, double thrower) {
    d.touchPoints(points);
    d.start();
    d.state().minigamespeler = thrower;
    d.world().goTo(screens::kCheers);
    d.frames(1);
    EXPECT_EQ(d.world().screenName(), screens::kCheers);
    d.tap(CheersStartButton::kKind);
    return *d.first<CheersController>();
}

Point coasterOf(Driver& d, int seat) { return coasterPlace(d.state().seatsInPlay(), seat); }

TEST(Cheers, AllFingersDownTheGlassTurnsGreenAndTheFastestDrinksTheSlowestPays) {
    struct Case {
        int players;
        std::vector<int> liftAfter;  // frames after green each seat lifts; negative: that many frames before green
        std::vector<int> outcome;
    };
    constexpr int S = kResultSip, C = kResultCoins;
    const Case cases[] = {
        {2, {9, 4}, {C, S}},
        {2, {-10, 6}, {C, S}},                     // the early one pays; the other alone drinks
        {2, {-10, -3}, {C, C}},                    // both too early: both pay, nobody drinks
        {4, {12, 5, 5, 20}, {0, S, S, C}},         // a tie for the fastest
        {6, {7, -20, 3, 15, 15, 9}, {0, C, S, C, C, 0}},  // one early, a tie for the slowest
    };
    for (const auto& c : cases) {
        Driver d(13, settingsFor(c.players));
        auto& ch = startCheers(d, kFingers, 1);
        EXPECT_EQ(ch.eenvinger, 0) << "a touch screen plays with every finger at once";
        // Each seat's finger on its own coaster; finger n for seat n here, in turn.
        for (int seat = 1; seat <= c.players; ++seat) {
            const Point p = coasterOf(d, seat);
            d.pressAt(p.x, p.y, c.players + 1 - seat);
            d.frames(1);
            EXPECT_EQ(ch.fase, seat < c.players ? CheersController::kGathering : CheersController::kFilling) << seat;
        }
        EXPECT_GE(ch.wacht, CheersController::kShortestWait - 1);
        EXPECT_LE(ch.wacht, CheersController::kLongestWait);
        // Frames in order: lifts before green, green, lifts after.
        const int green = ch.wacht;
        for (int f = 1; f <= green + 40; ++f) {
            for (int seat = 1; seat <= c.players; ++seat) {
                const int at = c.liftAfter[static_cast<std::size_t>(seat - 1)];
                if ((at < 0 && f == green + at) || (at >= 0 && f == green + 1 + at)) {
                    const Point p = coasterOf(d, seat);
                    d.releaseAt(p.x, p.y, c.players + 1 - seat);
                }
            }
            d.frames(1);
        }
        auto* panel = d.first<TableResultPanel>();
        ASSERT_NE(panel, nullptr) << c.players;
        for (int seat = 1; seat <= c.players; ++seat)
            EXPECT_EQ(panel->uitslag[seat], c.outcome[static_cast<std::size_t>(seat - 1)])
                << c.players << " players, seat " << seat;
        for (int seat = 1; seat <= c.players; ++seat) {
            const int at = c.liftAfter[static_cast<std::size_t>(seat - 1)];
            if (at >= 0) EXPECT_EQ(ch.op[seat], at) << "frames from green to the lift, seat " << seat;
            else EXPECT_EQ(ch.op[seat], CheersController::kEarly) << seat;
        }
    }
}

TEST(Cheers, AFingerOffItsCoasterOrASecondOnOneDoesNotCount) {
    Driver d(13, settingsFor(3));
    auto& ch = startCheers(d, kFingers, 1);
    d.pressAt(960, 540, 1);  // the middle: no coaster
    const Point a = coasterOf(d, 1), b = coasterOf(d, 2), c = coasterOf(d, 3);
    d.pressAt(a.x, a.y, 2);
    d.pressAt(a.x + 10, a.y, 3);  // a second finger on the same coaster
    d.frames(1);
    EXPECT_EQ(ch.vinger[1], 2);
    EXPECT_EQ(ch.fase, CheersController::kGathering);
    // Lifted while they still gather: nothing lost, it may come down again.
    d.releaseAt(a.x, a.y, 2);
    d.frames(1);
    EXPECT_EQ(ch.vinger[1], 0);
    d.pressAt(a.x, a.y, 4);
    d.pressAt(b.x, b.y, 5);
    d.pressAt(c.x, c.y, 6);
    d.frames(1);
    EXPECT_EQ(ch.fase, CheersController::kFilling);
    for (int seat = 1; seat <= 3; ++seat) EXPECT_EQ(ch.op[seat], CheersController::kNotYet);
}

TEST(Cheers, WithOnePointerTheSeatsPlayOneAfterAnotherAndAreCompared) {
    Driver d(17, settingsFor(3));
    auto& ch = startCheers(d, 1, 2);
    ASSERT_EQ(ch.eenvinger, 1) << "a mouse alone";
    const std::vector<int> order = {2, 3, 1};
    const int lift[] = {6, -5, 11};  // seat 3 lifts too early
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int seat = order[i];
        EXPECT_EQ(ch.playing(d.state()), std::vector<int>{seat});
        // Another seat's coaster does not start this round.
        const Point other = coasterOf(d, order[(i + 1) % 3]);
        d.pressAt(other.x, other.y);
        d.frames(1);
        d.releaseAt(other.x, other.y);
        d.frames(1);
        EXPECT_EQ(ch.fase, CheersController::kGathering);
        const Point p = coasterOf(d, seat);
        d.pressAt(p.x, p.y);
        d.frames(1);
        ASSERT_EQ(ch.fase, CheersController::kFilling) << seat;
        const int green = ch.wacht;
        d.frames(green + lift[i]);  // the release comes in the frame after these
        d.releaseAt(p.x, p.y);
        d.frames(1);
        EXPECT_EQ(ch.op[seat], lift[i] < 0 ? CheersController::kEarly : lift[i]) << seat;
        d.frames(CheersController::kShowFrames + 1);
    }
    auto* panel = d.first<TableResultPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->uitslag[2], kResultSip);
    EXPECT_EQ(panel->uitslag[1], kResultCoins);
    EXPECT_EQ(panel->uitslag[3], kResultCoins) << "too early";
    EXPECT_EQ(panel->score[2], std::round(6 * 1000.0 / 30)) << "the time in milliseconds";
}

TEST(TableMinigame, TheBoardBooksEverySeatsResultCoinsFirstThenTheSip) {
    Driver d(5, settingsFor(6));
    d.start();
    auto& s = d.state();
    d.frames(1);
    for (int seat = 1; seat <= 6; ++seat) {
        s.coins[seat] = 4;
        s.glas[seat] = 3;
    }
    s.coins[4] = 2;
    s.uitslag = {0, kResultSip, kResultCoins, kResultSip | kResultCoins, kResultCoins, 0, 9};
    d.frames(2);
    // Seat 4 had two coins: it loses them and its glass is full again.
    const double coins[] = {0, 4, 1, 1, 0, 4, 4};
    const double glas[] = {0, 2, 3, 2, 5, 3, 3};
    for (int seat = 1; seat <= 6; ++seat) {
        EXPECT_EQ(s.coins[seat], coins[seat]) << seat;
        EXPECT_EQ(s.glas[seat], glas[seat]) << seat;
        EXPECT_EQ(s.uitslag[seat], 0) << seat;
    }
    EXPECT_EQ(s.tally.seats[3].sips, 1);
    EXPECT_EQ(s.tally.seats[2].coinsLost, 3);
    EXPECT_EQ(s.tally.seats[4].coinsLost, 2) << "only what the seat held";
}

TEST(TableMinigame, ResultsWaitingForTheBoardAreKeptInTheSavedGame) {
    Driver d(5, settingsFor(4));
    d.start();
    d.frames(1);
    d.state().uitslag[3] = kResultCoins;
    d.state().uitslag[4] = kResultSip | kResultCoins;
    d.state().tally.seats[2].perfectPours = 2;
    d.state().tally.seats[1].bombRun = 4;
    std::string error;
    auto game = readSnapshot(snapshotText(d.world()), d.world(), error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->state.uitslag[3], kResultCoins);
    EXPECT_EQ(game->state.uitslag[4], kResultSip | kResultCoins);
    EXPECT_EQ(game->state.uitslag[1], 0);
    EXPECT_EQ(game->state.tally.seats[2].perfectPours, 2);
    EXPECT_EQ(game->state.tally.seats[1].bombRun, 4);
}

TEST(TableMinigame, TheGoButtonPicksEveryMinigameWithTheSameChance) {
    Driver d(21, settingsFor(4));
    d.start();
    std::map<std::string, int> seen;
    constexpr int kVisits = 150 * screens::kMinigameCount;
    for (int i = 0; i < kVisits; ++i) {
        openCardPanel(d.world(), CardPanelKind::minigame);
        d.frames(1);
        d.tap(GoButton::kKind);
        ++seen[d.world().screenName()];
        d.world().goTo(screens::kBoard);
        d.frames(1);
    }
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(screens::kMinigameCount));
    for (const char* m : screens::kMinigames) {
        // 150 expected each; five standard deviations either side.
        EXPECT_NEAR(seen[m], 150, 60) << m;
    }
    // A visit for the whole table counts as played for every seat in play.
    const auto& t = d.state().tally;
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(t.seats[static_cast<std::size_t>(seat)].played[2], seen[screens::kPourIt]) << seat;
    EXPECT_EQ(t.seats[5].played[2], 0);
}

}  // namespace
}  // namespace tk
