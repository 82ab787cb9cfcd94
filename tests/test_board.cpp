// The ring, the pawns, the die and the rotation of turns, and the board's set-up by
// player count.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/turn_banner.h"
#include "driver.h"
#include "recording_canvas.h"

namespace tk {
namespace {

std::string settingsWithPlayers(const std::string& code) {
    return "[settings]\naantalspelers = " + code + "\n";
}

Pawn* pawnOf(test::Driver& d, int seat) {
    for (auto* p : d.world().each<Pawn>())
        if (p->seat == seat) return p;
    return nullptr;
}

TEST(Ring, HeadingsTurnAtTheCornersAndThirtySixStepsGoHome) {
    int col = 0, row = 9, dir = ring::right;
    std::map<std::pair<int, int>, int> headingOnArrival;
    std::set<std::pair<int, int>> visited;
    for (int i = 1; i <= 36; ++i) {
        ring::step(col, row, dir);
        ASSERT_TRUE(ring::onRing(col, row)) << "step " << i;
        headingOnArrival[{col, row}] = dir;
        visited.insert({col, row});
    }
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(dir, ring::right);
    EXPECT_EQ(visited.size(), 36u);
    // A pawn that stops on a corner already carries the new heading.
    EXPECT_EQ((headingOnArrival[{9, 9}]), ring::up);
    EXPECT_EQ((headingOnArrival[{9, 0}]), ring::left);
    EXPECT_EQ((headingOnArrival[{0, 0}]), ring::down);
    EXPECT_EQ((headingOnArrival[{5, 9}]), ring::right);
    int c = 9, r = 9, d = ring::up;
    ring::step(c, r, d);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(9, 8));
    c = 0, r = 0, d = ring::down;
    ring::step(c, r, d);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 1));
    EXPECT_EQ(ring::cellX(0), 896);
    EXPECT_EQ(ring::cellY(9), 928);
}

TEST(BoardSetUp, PawnsAndPanelsByPlayerCount) {
    struct Case {
        const char* code;
        int pawns, seatsWithCounters;
    };
    for (const Case c : {Case{"1", 2, 2}, Case{"2", 3, 3}, Case{"3", 4, 4}, Case{"4", 5, 5}, Case{"5", 6, 6},
                         Case{"0", 2, 6}, Case{"6", 2, 6}, Case{"9", 2, 6}, Case{"-3", 2, 6}, Case{"nan", 2, 6},
                         Case{"2.5", 2, 6}}) {
        test::Driver d(1, settingsWithPlayers(c.code));
        d.start();
        EXPECT_EQ(d.world().each<Pawn>().size(), static_cast<std::size_t>(c.pawns)) << c.code;
        for (auto* p : d.world().each<Pawn>()) {
            EXPECT_EQ(p->SpaceX, 0);
            EXPECT_EQ(p->SpaceY, 9);
            EXPECT_EQ(p->Dir, 1);
            EXPECT_EQ(p->x, 896);
            EXPECT_EQ(p->y, 928);
        }
        for (int seat = 1; seat <= 6; ++seat) {
            const bool expected = seat <= c.seatsWithCounters;
            EXPECT_EQ(d.world().firstOfKind(seatKey("coin_player", seat)) != nullptr, expected) << c.code << " " << seat;
            EXPECT_EQ(d.world().firstOfKind(seatKey("drink_player", seat)) != nullptr, expected) << c.code << " " << seat;
        }
        EXPECT_EQ(d.first<BoardController>()->vast, 1);
        EXPECT_TRUE(d.world().currentKept());
    }
}

TEST(BoardSetUp, BoardDesignByItsNumber) {
    for (auto [value, image] : {std::pair{"1", "bord1"}, {"4", "bord4"}, {"3", "bord3"}, {"0", "bord1"},
                                {"5", "bord1"}, {"nan", "bord1"}, {"1e308", "bord1"}}) {
        test::Driver d(1, std::string("[bord]\nkeuze = ") + value + "\n");
        d.start();
        EXPECT_EQ(d.world().background(1).image, image) << value;
    }
}

TEST(Die, ReleaseRollsWalksAndPassesTheTurnFiveFramesLater) {
    test::Driver d(7);
    d.start();
    d.clearRing();
    Die* die = d.first<Die>();
    d.press("dobbelsteen");
    d.frames(1);
    EXPECT_EQ(die->cycling, 1) << "a press sets the faces going";
    d.frames(3);
    d.release("dobbelsteen");
    d.frames(1);
    const int roll = die->Roll;
    ASSERT_GE(roll, 1);
    ASSERT_LE(roll, 6);
    EXPECT_EQ(die->frame, roll - 1) << "the face shows the roll";
    EXPECT_EQ(die->cycling, 0);
    EXPECT_EQ(pawnOf(d, 1)->SpaceX, roll) << "the pawn walked exactly the roll";
    EXPECT_EQ(pawnOf(d, 2)->SpaceX, 0);
    d.frames(4);
    EXPECT_EQ(d.state().beurt, 1);
    d.frames(1);
    EXPECT_EQ(d.state().beurt, 2) << "five frames after the throw";
}

// One tap is one throw: for ten frames after a throw a press or a release on the die
// does nothing at all (no roll, no cycling, no new count); from the eleventh it throws.
// A release in the frame the turn timer fires is guarded too, so it never throws for
// the next seat by accident.
TEST(Die, ATouchWithinTenFramesOfAThrowDoesNothing) {
    struct Case {
        int after;  // frames between the throw's release and the second release
        bool throws;
    };
    const Case cases[] = {{1, false}, {2, false}, {5, false}, {9, false}, {10, false}, {11, true}, {15, true}};
    for (const auto& c : cases) {
        test::Driver d(11);
        d.start();
        d.clearRing();
        d.release("dobbelsteen");
        d.frames(1);
        Die* die = d.first<Die>();
        const int first = die->Roll;
        EXPECT_EQ(die->guard, Die::kThrowGuard) << "the dump shows the frames still guarded";
        d.frames(c.after - 1);
        d.press("dobbelsteen");
        d.release("dobbelsteen");
        d.frames(1);
        if (c.throws) {
            EXPECT_EQ(pawnOf(d, 2)->SpaceX + pawnOf(d, 1)->SpaceX, first + die->Roll) << c.after;
            EXPECT_EQ(die->guard, Die::kThrowGuard) << c.after;
            continue;
        }
        EXPECT_EQ(pawnOf(d, 1)->SpaceX, first) << c.after << ": the pawn walked once";
        EXPECT_EQ(die->cycling, 0) << c.after << ": the press set nothing going";
        d.frames(20);
        EXPECT_EQ(d.state().beurt, 2) << c.after << ": the turn passed once";
        EXPECT_EQ(pawnOf(d, 2)->SpaceX, 0) << c.after << ": nothing was thrown for the next seat";
    }
    // A press held through the guard and released after it throws as any tap does.
    test::Driver d(11);
    d.start();
    d.clearRing();
    d.tap("dobbelsteen");
    d.frames(Die::kThrowGuard);
    d.press("dobbelsteen");
    d.frames(3);
    EXPECT_EQ(d.first<Die>()->cycling, 1);
    d.release("dobbelsteen");
    d.frames(1);
    EXPECT_GT(pawnOf(d, 2)->SpaceX, 0) << "the next seat threw";
}

TEST(Die, LockedDieIgnoresTouchesButTheTimerStillFires) {
    test::Driver d(3);
    d.start();
    d.clearRing();
    d.tap("dobbelsteen");
    Die* die = d.first<Die>();
    die->vast = 1;
    const int x = pawnOf(d, 1)->SpaceX;
    d.tap("dobbelsteen");
    EXPECT_EQ(pawnOf(d, 1)->SpaceX, x);
    EXPECT_EQ(die->cycling, 0);
    d.frames(5);
    EXPECT_EQ(d.state().beurt, 2);
}

TEST(Die, PressReleasedElsewhereKeepsCycling) {
    test::Driver d(3);
    d.start();
    d.press("dobbelsteen");
    d.frames(1);
    d.releaseAt(100, 1000);
    d.frames(3);
    Die* die = d.first<Die>();
    EXPECT_EQ(die->cycling, 1);
    EXPECT_EQ(pawnOf(d, 1)->SpaceX, 0);
    EXPECT_EQ(die->timerLeft(Die::kTurnTimer), -1);
}

TEST(Die, TurnOrderForEveryPlayerCount) {
    struct Case {
        double code;
        std::vector<double> order;
    };
    const Case cases[] = {
        {1, {1, 2, 1, 2}},
        {2, {1, 2, 3, 1}},
        {3, {1, 2, 3, 4, 1}},
        {4, {1, 2, 3, 4, 5, 1}},
        {5, {1, 2, 3, 4, 5, 6, 1}},
        {0, {1, 1, 1}},
        {7, {1, 1, 1}},
        {NAN, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        double beurt = 1;
        for (std::size_t i = 1; i < c.order.size(); ++i) {
            beurt = nextTurn(beurt, c.code);
            EXPECT_EQ(beurt, c.order[i]) << "code " << c.code << " step " << i;
        }
    }
    // And through the board itself: with an out-of-range count the turn never passes.
    test::Driver d(5, settingsWithPlayers("8"));
    d.start();
    d.clearRing();
    for (int i = 0; i < 3; ++i) {
        d.tap("dobbelsteen");
        d.frames(6);
    }
    EXPECT_EQ(d.state().beurt, 1);
    EXPECT_GT(pawnOf(d, 1)->SpaceX + (9 - pawnOf(d, 1)->SpaceY), 2) << "every throw was seat 1's";
}

TEST(Die, EveryFaceComesUpAboutEquallyOften) {
    test::Driver d(99);
    d.start();
    d.clearRing();
    std::map<int, int> counts;
    for (int i = 0; i < 600; ++i) {
        d.tap("dobbelsteen");
        ++counts[d.first<Die>()->Roll];
        d.frames(Die::kThrowGuard);
    }
    ASSERT_EQ(counts.size(), 6u);
    for (auto [face, n] : counts) {
        EXPECT_GT(n, 60) << face;
        EXPECT_LT(n, 140) << face;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Pawns that share a cell each show: no two caps are drawn on the same spot, each is at
// least 18 CSS pixels wide on a phone held sideways (a lone one 24), all lean toward the
// board's middle and none is drawn off the board, and each carries the symbol of its
// colour and its seat's number. The pawns themselves stay on the cell's point.
TEST(Pawns, PawnsOnOneCellFanOutTowardTheMiddleWithTheirSymbols) {
    // A phone 412 CSS pixels tall shows the layout's 1080; a cap's skirt spans 73 of
    // the image's 80 pixels.
    constexpr double kCssPerLayout = 412.0 / 1080, kSkirt = 73;
    EXPECT_GE(kSkirt * Pawn::kAloneScale * kCssPerLayout, 24);
    EXPECT_GE(kSkirt * Pawn::kSharedScale * kCssPerLayout, 18);
    for (int code = 1; code <= 5; ++code) {
        test::Driver d(1, "[settings]\naantalspelers = " + std::to_string(code) + "\n");
        d.start();
        test::RecordingCanvas canvas;
        for (auto* pawn : d.world().each<Pawn>()) pawn->draw(d.world(), canvas);
        std::set<std::pair<double, double>> spots;
        const double cx = ring::cellX(0), cy = ring::cellY(9);
        int caps = 0;
        double sumX = 0, sumY = 0;  // where the caps lean, all together
        for (const auto& i : canvas.images) {
            if (i.name != "pion") continue;
            ++caps;
            spots.insert({i.x, i.y});
            // On the board, never off its edge.
            EXPECT_GE(i.x, ring::kBoardLeft) << code;
            EXPECT_LE(i.y, ring::kBoardTop + 10 * ring::kCellSize) << code;
            sumX += i.x - cx;
            sumY += i.y - cy;
            EXPECT_LE(std::hypot(i.x - cx, i.y - cy), 1.5 * ring::kCellSize) << code << ": near its cell";
        }
        EXPECT_EQ(caps, code + 1);
        EXPECT_EQ(spots.size(), static_cast<std::size_t>(caps)) << "code " << code;
        EXPECT_GT(sumX * (ring::kBoardCentreX - cx) + sumY * (ring::kBoardCentreY - cy), 0)
            << code << ": they lean toward the middle";
        for (auto* pawn : d.world().each<Pawn>()) {
            EXPECT_EQ(pawn->x, cx);
            EXPECT_EQ(pawn->y, cy);
        }
        // Every cap carries its colour's symbol and its number at its own spot.
        for (int seat = 1; seat <= code + 1; ++seat) {
            bool mark = false;
            for (const auto& i : canvas.images)
                mark = mark || (i.name == "cap_mark" && i.frame == static_cast<int>(d.state().kleur[seat]) &&
                                spots.count({i.x, i.y}));
            EXPECT_TRUE(mark) << "seat " << seat << " of " << code + 1;
            EXPECT_NE(canvas.findText(std::to_string(seat)), nullptr) << "seat " << seat;
        }
    }
}

// The turn banner lies over the board but never takes a touch: a press at its middle
// reaches what is under it and only starts its fade.
TEST(TurnBanner, TakesNoTouchOfItsOwn) {
    test::Driver d(1);
    d.start();
    d.frames(3);  // fading in, far enough not to vanish in the frame of the press
    auto* banner = d.first<TurnBanner>();
    const Point middle{banner->x, banner->y};
    EXPECT_FALSE(contains(banner->shape(), middle));
    d.pressAt(middle.x, middle.y);
    d.frames(1);
    EXPECT_EQ(banner->fading, 1);
}

// A very short tap on the die (press and release within one frame) throws and starts
// the banner's fade, as a slower tap does.
TEST(TurnBanner, AVeryShortTapOnTheDieStartsTheFade) {
    test::Driver d(1);
    d.start();
    d.frames(3);  // the banner is fading in
    auto* banner = d.first<TurnBanner>();
    ASSERT_EQ(banner->fading, 0);
    const Point die = d.centre("dobbelsteen");
    d.pressAt(die.x, die.y);
    d.releaseAt(die.x, die.y);
    d.frames(1);
    EXPECT_GT(d.first<Die>()->Roll, 0) << "the die was thrown";
    EXPECT_EQ(banner->fading, 1);
}

}  // namespace
}  // namespace tk
