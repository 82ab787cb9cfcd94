// The two minigames: walk the line's score, marker and ring, the three lines walked end
// to end, where is my beer's pick, and the way back to the board with the booking of
// the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "driver.h"
#include "recording_canvas.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "draw/canvas.h"
#include "engine/numbers.h"

namespace tk {
namespace {

using test::Driver;

// Keeps the rings and the text lines that were drawn; every character is 20 px wide.
class OverlayCanvas final : public Canvas {
public:
    struct Ring {
        double cx, cy, r;
        Color color;
    };
    std::vector<Ring> rings;
    std::vector<std::string> lines;

    void image(const std::string&, int, double, double, double, double, double, Color, double) override {}
    double runWidth(const TextStyle&, std::string_view line) override { return 20.0 * static_cast<double>(line.size()); }
    double lineHeight(FontRole) override { return 40; }
    void textRun(const TextStyle&, std::string_view line, double, double, Color, double) override {
        lines.emplace_back(line);
    }
    void circleOutline(double cx, double cy, double r, double, Color color, double) override {
        rings.push_back({cx, cy, r, color});
    }
    void rectOutline(const Box&, double, Color, double) override {}
    void thickPolyline(const ThickPolyline&, Color, double) override {}
};

// Far from every line and from the end block.
constexpr Point kOffLine{60, 1000};

void enter(Driver& d, const char* screen) {
    d.world().goTo(screen);
    d.frames(1);
    ASSERT_EQ(d.world().screenName(), screen);
}

bool has(Driver& d, const std::string& kind) { return d.world().firstOfKind(kind) != nullptr; }
std::size_t count(Driver& d, const std::string& kind) { return d.world().ofKind(kind).size(); }

// The board, then walk the line with its start button tapped (the release is frame F).
void startWalk(Driver& d) {
    d.start();
    enter(d, "minigame1");
    d.tap("start_knop");
}

// From just after frame F: the press of frame F + 15, the first that can place the
// marker, at p.
void placeMarker(Driver& d, Point p) {
    d.frames(14);
    d.pressAt(p.x, p.y);
    d.frames(1);
    ASSERT_TRUE(has(d, "vinger"));
}

Marker* marker(Driver& d) { return d.first<Marker>(); }

ThickPolyline placedLine(Driver& d) {
    int which = 0;
    EXPECT_TRUE(wholeIn(d.state().lijn, 1, 3, which));
    auto* line = d.world().firstOfKind(lineKind(which));
    EXPECT_NE(line, nullptr) << "the placed line is the one lijn names";
    return line ? std::get<ThickPolyline>(line->shape()) : ThickPolyline{};
}

// A walk on the given line: the first seed whose draw is that line.
std::unique_ptr<Driver> walkOn(int which) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        auto d = std::make_unique<Driver>(seed);
        startWalk(*d);
        if (nearlyEqual(d->state().lijn, which)) return d;
    }
    ADD_FAILURE() << "no seed draws line " << which;
    return nullptr;
}

TEST(WalkTheLine, ScoreFallsOffTheLineAndTheLossPanelFollowsZero) {
    Driver d(2);
    startWalk(d);
    const Point start = placedLine(d).points.front();
    placeMarker(d, start);
    EXPECT_EQ(d.state().scr, 24) << "placing costs one point, even on the line";
    d.frames(3);
    EXPECT_EQ(d.state().scr, 24) << "on the line nothing more";

    d.moveTo(kOffLine.x, kOffLine.y);
    d.frames(1);
    EXPECT_EQ(d.state().scr, 24) << "this frame's test was still on the line";
    d.frames(4);
    EXPECT_EQ(d.state().scr, 20) << "one point a frame off the line";
    d.releaseAt(kOffLine.x, kOffLine.y);
    d.frames(1);
    EXPECT_EQ(marker(d)->drag, 0);
    EXPECT_EQ(d.state().scr, 19) << "a marker let go off the line keeps costing";

    d.frames(19);
    EXPECT_EQ(d.state().scr, 0);
    EXPECT_FALSE(has(d, "verloren_minigame")) << "the controller looked before the marker";
    d.frames(1);
    EXPECT_EQ(count(d, "verloren_minigame"), 1u);
    EXPECT_EQ(count(d, "terugnaargame"), 1u);
    EXPECT_EQ(d.state().vermin, 1);
    EXPECT_EQ(d.state().volmin, 0);

    d.frames(5);
    EXPECT_EQ(d.state().scr, -6) << "the game runs on under the panel";
    EXPECT_EQ(count(d, "verloren_minigame"), 1u) << "once a visit";
    OverlayCanvas canvas;
    d.first<WalkController>()->draw(d.world(), canvas);
    EXPECT_NE(std::find(canvas.lines.begin(), canvas.lines.end(), "-6"), canvas.lines.end());

    // Below zero the end block gives no win.
    d.pressAt(kOffLine.x, kOffLine.y);
    d.frames(1);
    const Point end = endBlockPosition();
    d.moveTo(end.x, end.y);
    d.frames(3);
    EXPECT_EQ(marker(d)->x, end.x);
    EXPECT_FALSE(has(d, "gewonnen_minigame"));
    EXPECT_NE(d.first<EndBlock>()->frameSpeed, 0) << "still blinking";
}

TEST(WalkTheLine, WinAndLossInOneVisit) {
    const Point end = endBlockPosition();
    {  // A win at 24, then the score runs out off the line: both panels, once each.
        Driver d(2);
        startWalk(d);
        placeMarker(d, end);
        EXPECT_EQ(d.state().scr, 24);
        EXPECT_EQ(count(d, "gewonnen_minigame"), 1u) << "the overlap comes after the update, in the same frame";
        auto* block = d.first<EndBlock>();
        EXPECT_EQ(block->frame, 0);
        EXPECT_EQ(block->frameSpeed, 0);
        EXPECT_EQ(d.state().volmin, 1);
        d.frames(5);
        EXPECT_EQ(count(d, "gewonnen_minigame"), 1u);
        d.moveTo(kOffLine.x, kOffLine.y);
        d.frames(25);
        EXPECT_EQ(d.state().scr, 0);
        d.frames(1);
        EXPECT_EQ(count(d, "verloren_minigame"), 1u);
        EXPECT_EQ(count(d, "gewonnen_minigame"), 1u);
        EXPECT_EQ(d.state().vermin, 1);
    }
    {  // The end block reached as the score hits exactly 0: a win, and the loss next frame.
        Driver d(2);
        startWalk(d);
        placeMarker(d, kOffLine);
        d.frames(23);
        EXPECT_EQ(d.state().scr, 1);
        d.moveTo(end.x, end.y);
        d.frames(1);
        EXPECT_EQ(d.state().scr, 0);
        EXPECT_EQ(count(d, "gewonnen_minigame"), 1u);
        EXPECT_FALSE(has(d, "verloren_minigame"));
        d.frames(1);
        EXPECT_EQ(count(d, "verloren_minigame"), 1u);
        EXPECT_EQ(d.state().scr, 0) << "the marker is on the line at the end block";
    }
}

TEST(WalkTheLine, MarkerIsArmedFifteenFramesAfterTheStart) {
    Driver d(2);
    d.start();
    enter(d, "minigame1");
    d.pressAt(700, 500);
    d.frames(1);
    d.releaseAt(700, 500);
    d.frames(1);
    EXPECT_FALSE(has(d, "vinger")) << "not before the start";
    d.tap("start_knop");
    EXPECT_FALSE(has(d, "start_knop"));
    EXPECT_EQ(d.first<WalkBackdrop>()->info, 0);
    EXPECT_FALSE(has(d, "lijn_plaatser")) << "the placer goes once the line stands";
    d.frames(13);
    d.pressAt(700, 500);  // frame F + 14
    d.frames(1);
    EXPECT_FALSE(has(d, "vinger"));
    d.releaseAt(700, 500);  // frame F + 15: the release, then a new press
    d.pressAt(710, 520);
    d.frames(1);
    ASSERT_EQ(count(d, "vinger"), 1u);
    EXPECT_EQ(marker(d)->x, 710);
    EXPECT_EQ(marker(d)->y, 520);
    EXPECT_EQ(marker(d)->drag, 1);
    d.releaseAt(710, 520);
    d.frames(1);
    d.pressAt(900, 300);
    d.frames(1);
    EXPECT_EQ(count(d, "vinger"), 1u) << "one marker a visit";
}

TEST(WalkTheLine, RingIsRedThirtyFramesThenBlueThirty) {
    Driver d(2);
    d.start();
    enter(d, "minigame1");
    d.moveTo(500, 400);
    std::vector<Color> seen;
    for (int i = 0; i < 90; ++i) {
        // While the explanation shows, the ring is drawn under its plate, by the backdrop.
        OverlayCanvas canvas;
        d.world().draw(canvas);
        ASSERT_EQ(canvas.rings.size(), 1u);
        seen.push_back(canvas.rings[0].color);
        if (i > 0) {
            EXPECT_EQ(canvas.rings[0].cx, 500);
            EXPECT_EQ(canvas.rings[0].cy, 400);
            EXPECT_EQ(canvas.rings[0].r, 40);
        }
        d.frames(1);
    }
    // The frame that entered the screen counted the first of the red phase's frames.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], ((i + 1) / 30) % 2 == 0 ? colors::red : colors::blue) << "frame " << i;
}

TEST(WalkTheLine, EveryLineCanBeWalkedToTheEndBlock) {
    constexpr double kMaxStep = 25;
    for (int which = 1; which <= 3; ++which) {
        auto d = walkOn(which);
        ASSERT_TRUE(d);
        const ThickPolyline line = placedLine(*d);
        const Point end = endBlockPosition();
        EXPECT_EQ(line.points.back().x, end.x) << "line " << which << " ends on the end block";
        EXPECT_EQ(line.points.back().y, end.y) << "line " << which;
        placeMarker(*d, line.points.front());
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            const Point a = line.points[i - 1], b = line.points[i];
            const int steps = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / kMaxStep));
            for (int k = 1; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                d->moveTo(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                d->frames(1);
                ASSERT_EQ(d->state().scr, 24) << "line " << which << " point " << i;
            }
        }
        d->frames(1);
        EXPECT_EQ(count(*d, "gewonnen_minigame"), 1u) << "line " << which;
        EXPECT_FALSE(has(*d, "verloren_minigame")) << "line " << which;
    }
}

TEST(WalkTheLine, MarkerStaysOnTheScreenAndLetsGoOnAnyRelease) {
    Driver d(2);
    startWalk(d);
    placeMarker(d, {400, 400});
    struct Case {
        Point pointer, expected;
    };
    for (const Case c : {Case{{-500, 5000}, {0, 1080}}, Case{{1e6, -1e6}, {1920, 0}}, Case{{300, 200}, {300, 200}}}) {
        d.moveTo(c.pointer.x, c.pointer.y);
        d.frames(1);
        EXPECT_EQ(marker(d)->x, c.expected.x);
        EXPECT_EQ(marker(d)->y, c.expected.y);
    }
    // The finger slid off the small marker before it was lifted: the marker stays.
    d.releaseAt(330, 200);
    d.frames(1);
    d.moveTo(800, 800);
    d.frames(1);
    EXPECT_EQ(marker(d)->x, 300);
    // Pressed again on the marker, it follows again.
    d.pressAt(300, 200);
    d.frames(1);
    d.moveTo(800, 800);
    d.frames(1);
    EXPECT_EQ(marker(d)->x, 800);
}

TEST(WhereIsMyBeer, FirstPickDecidesAndAnEmptyPickHidesTheBeer) {
    for (int offset = 0; offset < 3; ++offset) {  // 0 picks the full glass, 1 and 2 an empty one
        Driver d(4);
        d.start();
        enter(d, "minigame2");
        int full = 0;
        ASSERT_TRUE(wholeIn(d.state().bierglasminigame, 1, 3, full));
        d.tap("start_knop2");
        EXPECT_EQ(d.first<BeerBackdrop>()->info, 0);
        EXPECT_FALSE(has(d, "start_knop2"));
        const int picked = (full - 1 + offset) % 3 + 1;
        const bool win = offset == 0;
        d.press(glassKind(picked));
        d.frames(1);
        EXPECT_EQ(d.state().winminigame2, 0) << "a press picks nothing";
        d.release(glassKind(picked));
        d.frames(1);
        EXPECT_EQ(d.state().winminigame2, win ? 1 : 2);
        EXPECT_EQ(has(d, "gewonnen_minigame2"), win) << "the panel in the frame of the pick";
        EXPECT_EQ(has(d, "verloren_minigame2"), !win);
        EXPECT_EQ(d.state().volmin, win ? 1 : 0);
        EXPECT_EQ(d.state().vermin, win ? 0 : 1);
        for (int g = 1; g <= 3; ++g)
            EXPECT_EQ(d.world().firstOfKind(glassKind(g))->frame, g != picked ? 0 : (win ? 2 : 1))
                << "picked " << picked << " glass " << g;
        // A second pick changes nothing.
        const int other = picked % 3 + 1;
        d.tap(glassKind(other));
        EXPECT_EQ(d.world().firstOfKind(glassKind(other))->frame, 0);
        EXPECT_EQ(d.state().winminigame2, win ? 1 : 2);
        EXPECT_EQ(count(d, "gewonnen_minigame2") + count(d, "verloren_minigame2"), 1u);
    }
}

// The glass picked shows, full or empty, beside the result: the panel and its back
// button stand clear of it, on the screen, whichever glass was picked, won or lost.
TEST(WhereIsMyBeer, TheGlassPickedShowsBesideTheResult) {
    const auto meet = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (int picked = 1; picked <= 3; ++picked) {
        for (const bool win : {true, false}) {
            const std::string what = "glass " + std::to_string(picked) + (win ? " full" : " empty");
            Driver d(4);
            d.start();
            enter(d, "minigame2");
            d.tap("start_knop2");
            d.state().bierglasminigame = win ? picked : picked % 3 + 1;
            d.tap(glassKind(picked));
            const Element* panel = d.world().firstOfKind(win ? "gewonnen_minigame2" : "verloren_minigame2");
            ASSERT_NE(panel, nullptr) << what;
            const Element* glass = d.world().firstOfKind(glassKind(picked));
            EXPECT_EQ(glass->frame, win ? BeerGlass::kFull : BeerGlass::kEmpty) << what;
            const Box g = boundsOf(glass->shape()), p = boundsOf(panel->shape());
            EXPECT_FALSE(meet(g, p)) << what;
            EXPECT_FALSE(meet(g, boundsOf(d.world().firstOfKind("terugnaargame")->shape()))) << what;
            EXPECT_GE(p.left, 0) << what;
            EXPECT_LE(p.right, 1920) << what;
            // The glass is drawn where it stands, and the panel draws no second one.
            test::RecordingCanvas c;
            d.game->draw(c);
            int drawn = 0;
            for (const auto& img : c.images) drawn += img.name == "beer" && img.frame == glass->frame ? 1 : 0;
            EXPECT_EQ(drawn, 1) << what;
        }
    }
}

TEST(WhereIsMyBeer, APickMadeBeforeTheVisitShowsItsPanelAtOnce) {
    for (const double pick : {1.0, 2.0}) {
        Driver d(4);
        d.start();
        d.state().winminigame2 = pick;
        enter(d, "minigame2");
        d.frames(1);
        EXPECT_EQ(has(d, "gewonnen_minigame2"), pick == 1);
        EXPECT_EQ(has(d, "verloren_minigame2"), pick == 2);
    }
}

enum class Play { beerWin, beerLoss, lineWinAndLoss };

// Plays a minigame from the board and taps the way back.
void playAndReturn(Driver& d, Play play) {
    if (play == Play::lineWinAndLoss) {
        enter(d, "minigame1");
        d.tap("start_knop");
        placeMarker(d, kOffLine);
        d.frames(23);
        const Point end = endBlockPosition();
        d.moveTo(end.x, end.y);
        d.frames(2);
        ASSERT_TRUE(has(d, "gewonnen_minigame") && has(d, "verloren_minigame"));
        d.releaseAt(end.x, end.y);
        d.frames(1);
    } else {
        enter(d, "minigame2");
        int full = 0;
        ASSERT_TRUE(wholeIn(d.state().bierglasminigame, 1, 3, full));
        d.tap("start_knop2");
        // The middle glass stands under the back button.
        d.tap(glassKind(play == Play::beerWin ? full : full % 3 + 1));
    }
    d.tap("terugnaargame");
    ASSERT_EQ(d.world().screenName(), "bordspel");
    EXPECT_EQ(d.state().scr, 25);
    EXPECT_EQ(d.state().winminigame2, 0) << "the tap on the button picks no glass under it";
}

TEST(MinigameReturn, TheBoardBooksTheResultOnTheSeatThatPlayed) {
    struct Case {
        const char* name;
        Play play;
        double seat, coins, glas;
        double coinsAfter, glasAfter;
    };
    const Case cases[] = {
        {"a loss with three coins", Play::beerLoss, 2, 3, 2, 0, 5},
        {"a loss with one coin", Play::beerLoss, 1, 1, 3, 0, 5},
        {"a win", Play::beerWin, 2, 4, 3, 4, 2},
        {"win and loss: the coins, then the sip", Play::lineWinAndLoss, 1, 5, 3, 2, 2},
        {"no seat", Play::lineWinAndLoss, 0, 5, 3, 5, 3},
        {"a seat out of range", Play::beerLoss, 7, 5, 3, 5, 3},
    };
    for (const auto& c : cases) {
        Driver d(5);
        d.start();
        auto& s = d.state();
        s.minigamespeler = c.seat;
        const int seat = asSeat(c.seat) ? asSeat(c.seat) : 1;
        s.coins[seat] = c.coins;
        s.glas[seat] = c.glas;
        playAndReturn(d, c.play);
        d.frames(1);
        EXPECT_EQ(s.coins[seat], c.coinsAfter) << c.name;
        EXPECT_EQ(s.glas[seat], c.glasAfter) << c.name;
        EXPECT_EQ(s.volmin, 0) << c.name;
        EXPECT_EQ(s.vermin, 0) << c.name;
    }
}

TEST(MinigameReturn, AWinOnTheLastSipWinsTheGameNextFrame) {
    Driver d(5);
    d.start();
    auto& s = d.state();
    s.minigamespeler = 2;
    s.glas[2] = 1;
    playAndReturn(d, Play::beerWin);
    // The board's controller booked the sip in its update of the frame that came back,
    // after it had looked for a winner; the win follows in its next update.
    EXPECT_EQ(s.glas[2], 0);
    EXPECT_FALSE(has(d, "win_panel"));
    d.frames(1);
    EXPECT_TRUE(has(d, "win_panel"));
    EXPECT_EQ(s.gewonnen, s.player[2]);
}

TEST(MinigameReturn, BoardTimersRestWhileAway) {
    Driver d(5);
    d.start();
    d.clearRing();
    ASSERT_EQ(d.state().beurt, 1);
    d.tap("dobbelsteen");  // the turn passes five frames after this release
    d.frames(1);
    enter(d, "minigame1");  // two of the five frames have gone
    d.frames(50);
    enter(d, "bordspel");
    d.frames(2);
    EXPECT_EQ(d.state().beurt, 1);
    d.frames(1);
    EXPECT_EQ(d.state().beurt, 2);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(WalkTheLine, AFingerOnTheDrawnMarkerPicksItUpAgain) {
    test::Driver d(2);
    startWalk(d);
    placeMarker(d, placedLine(d).points.front());
    Marker* m = marker(d);
    d.releaseAt(m->x, m->y);
    d.frames(1);
    ASSERT_EQ(m->drag, 0);
    d.pressAt(m->x + 80, m->y);  // beside the marker: nothing
    d.frames(1);
    EXPECT_EQ(m->drag, 0);
    d.releaseAt(m->x + 80, m->y);
    d.frames(1);
    d.pressAt(m->x + 40, m->y - 40);  // on its drawn edge, well off its small centre
    d.frames(1);
    EXPECT_EQ(m->drag, 1);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// A switch of screen ends the minigame's frame: a lost walk whose marker lies on the
// house when the back button is tapped books only the loss, and a marker resting off
// the line costs no point after the back button reset the score.
TEST(MinigameReturn, TheBackButtonEndsTheMinigamesFrame) {
    struct Case {
        const char* name;
        bool markerOnTheHouse;
    };
    for (const Case c : {Case{"marker lifted on the house", true}, Case{"marker resting off the line", false}}) {
        Driver d(5);
        d.start();
        auto& s = d.state();
        s.minigamespeler = 1;
        s.coins[1] = 5;
        enter(d, "minigame1");
        d.tap("start_knop");
        placeMarker(d, kOffLine);
        d.frames(30);  // the score runs out off the line: the loss panel stands
        ASSERT_TRUE(has(d, "verloren_minigame")) << c.name;
        ASSERT_LT(s.scr, 0) << c.name;
        if (c.markerOnTheHouse) {
            const Point end = endBlockPosition();
            d.moveTo(end.x, end.y);
            d.frames(1);
            ASSERT_FALSE(has(d, "gewonnen_minigame")) << "no win below zero";
        }
        d.releaseAt(d.world().pointer().x, d.world().pointer().y);
        d.frames(1);
        d.tap("terugnaargame");
        ASSERT_EQ(d.world().screenName(), "bordspel") << c.name;
        EXPECT_EQ(s.scr, 25) << c.name << ": nothing of the minigame ran after the back button";
        EXPECT_EQ(s.volmin, 0) << c.name;
        EXPECT_EQ(s.coins[1], 2) << c.name << ": the loss alone was booked";
        EXPECT_EQ(s.glas[1], 5) << c.name;
        // The next visit starts with the whole score.
        enter(d, "minigame1");
        EXPECT_EQ(s.scr, 25) << c.name;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The explanation of walk the line, in every language, stands clear of the finish house
// at the end of the line.
TEST(WalkTheLine, TheExplanationStaysClearOfTheFinishHouse) {
    for (const char* taal : {"1", "2", "3"}) {
        test::Driver d(3, std::string("[settings]\ntaal = ") + taal + "\n");
        d.start(screens::kWalkTheLine);
        d.frames(2);
        const Element* house = d.world().firstOfKind(EndBlock::kKind);
        ASSERT_NE(house, nullptr);
        const Box clear = boundsOf(house->shape());
        test::RecordingCanvas c;
        d.game->draw(c);
        int lines = 0;
        for (const auto& t : c.texts) {
            if (t.role != FontRole::panelText) continue;
            ++lines;
            const double right = t.left + c.textWidth(t.role, t.line, t.size);
            EXPECT_LT(right, clear.left) << taal << ": " << t.line;
        }
        EXPECT_GE(lines, 3) << taal;
    }
}

}  // namespace
}  // namespace tk
