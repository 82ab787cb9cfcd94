// The players' panel: name colours, coins and the refill, glasses, the win, and the
// turn banner's timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/pawn.h"
#include "cards/open_card.h"
#include "look/seat_look.h"
#include "board/turn_banner.h"
#include "driver.h"
#include "recording_canvas.h"

namespace tk {
namespace {

std::string players(int code) { return "[settings]\naantalspelers = " + std::to_string(code) + "\n"; }

TEST(NameList, ColoursByTurnAndCardTarget) {
    struct Case {
        int code;
        double beurt, vraag;
        std::vector<Color> expected;  // seats 1..n
    };
    const Color W = colors::white, G = colors::green, B = colors::blue;
    // The seat in `beurt` is green and the seat in `vraag` blue, except with two seats or when
    // both name the same one. A `vraag` of 0 marks nobody.
    const Case cases[] = {
        {1, 1, 0, {G, W}},
        {1, 2, 1, {W, G}},        // two players: no blue
        {2, 2, 1, {B, G, W}},
        {2, 1, 1, {G, W, W}},     // green wins over blue
        {5, 6, 3, {W, W, B, W, W, G}},
        {3, 2, 0, {W, G, W, W}},
    };
    for (const auto& c : cases) {
        test::Driver d(1, players(c.code));
        d.start();
        d.state().beurt = c.beurt;
        d.state().vraag = c.vraag;
        test::RecordingCanvas canvas;
        // The controller is drawn directly, without a frame in between, so no update can change
        // the values just set.
        d.first<BoardController>()->draw(d.world(), canvas);
        // As a set it counts a name once, however often it is drawn.
        std::set<std::string> names;  // the caps' seat numbers aside
        for (const auto& t : canvas.texts)
            if (t.role == FontRole::playerName) names.insert(t.line);
        ASSERT_EQ(names.size(), c.expected.size()) << "code " << c.code;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto* t = canvas.lastText("Player " + std::to_string(i + 1));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->color, c.expected[i]) << "code " << c.code << " seat " << i + 1;
            EXPECT_EQ(t->left, BoardController::kNameX);
            // Half of the 40 px line is added to reach the middle of the text. Rows are 160 apart
            // from 92 down, so the third seat is centred at 92 + 320 = 412.
            EXPECT_EQ(t->top + 20, 92 + 160.0 * static_cast<double>(i)) << "vertically centred on its row";
        }
    }
    test::Driver out(1, players(9));
    out.start();
    test::RecordingCanvas canvas;
    out.first<BoardController>()->draw(out.world(), canvas);
    EXPECT_TRUE(canvas.texts.empty()) << "no names for a count outside 1..5";
}

TEST(NameList, LongNamesAreCutToTheirRow) {
    test::Driver d(1, "[player]\nplayer1 = \"" + std::string(10000, 'x') + "\"\nplayer2 = \"a#b\"\n");
    d.start();
    test::RecordingCanvas canvas;
    d.first<BoardController>()->draw(d.world(), canvas);
    std::vector<std::string> names;  // the caps' seat numbers aside
    for (const auto& t : canvas.texts)
        if (t.role == FontRole::playerName) names.push_back(t.line);
    ASSERT_GE(names.size(), 2u);
    // The canvas charges 20 px a byte and the ellipsis is three bytes long, hence the allowance of
    // 3 * 20 over the room.
    EXPECT_LE(canvas.textWidth(FontRole::playerName, names[0]), BoardController::kNameRoom + 3 * 20);
    EXPECT_NE(names[0].find("\xE2\x80\xA6"), std::string::npos);
    // A hash in a name becomes a blank, because a name has one row and may not break into two
    // lines.
    EXPECT_EQ(names[1], "a b");
}

// The overlap of two boxes, in square layout pixels.
double overlapArea(const Box& a, const Box& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive before they are multiplied. Boxes apart on both axes give two
    // negative sides, and -10 * -10 would pass for an overlap of 100.
    return w > 0 && h > 0 ? w * h : 0;
}
double area(const Box& b) { return (b.right - b.left) * (b.bottom - b.top); }

// The box of a seat number drawn on the recording canvas (20 px a byte, 40 px a line).
Box numberBox(const test::RecordingCanvas::Text& t) {
    return Box{t.left, t.top, t.left + 20 * t.size * static_cast<double>(t.line.size()), t.top + 40 * t.size};
}

TEST(NameList, CapsAreLargeOnAPhoneWithTheirNumberBesideTheSymbol) {
    // A phone held sideways, 915 x 412 CSS pixels: the 16:9 picture is 412 high.
    constexpr double kCssPerLayout = 412.0 / 1080;
    test::Driver d(1, players(5));
    d.start();
    test::RecordingCanvas canvas;
    d.first<BoardController>()->draw(d.world(), canvas);
    int caps = 0;
    for (const auto& img : canvas.images) {
        if (img.name != "pion") continue;
        ++caps;
        // A cap is 80 layout px across at scale 1. 24 CSS px are about 62.9 layout px here, so the
        // scale may not drop below about 0.79.
        EXPECT_GE(80 * img.scaleX * kCssPerLayout, 24) << "a cap at least 24 CSS px across";
        const Box symbol = capSymbolBox(img.x, img.y, img.scaleX);
        bool numbered = false;
        for (const auto& t : canvas.texts) {
            if (t.role != FontRole::pawnNumber) continue;
            EXPECT_EQ(overlapArea(numberBox(t), symbol), 0) << "no number over a symbol: " << t.line;
            const Box n = numberBox(t);
            // A number belongs to this cap if it starts right of the symbol and its middle is
            // within 1 px of the cap's centre.
            if (n.left >= symbol.right && std::fabs((n.top + n.bottom) / 2 - img.y) < 1) numbered = true;
        }
        EXPECT_TRUE(numbered) << "the seat's number beside its cap, on its row";
        // The count of caps so far serves as the seat number, which holds only while caps are
        // drawn in seat order.
        const auto* name = canvas.lastText("Player " + std::to_string(caps));
        ASSERT_NE(name, nullptr);
        for (const auto& t : canvas.texts)
            if (t.role == FontRole::pawnNumber && std::fabs(t.top + 20 - img.y) < 1) {
                EXPECT_LT(numberBox(t).right + 14, name->left) << "the number stays clear of the name";
            }
    }
    // Without this count the test would pass with no cap drawn at all, since every check above
    // sits inside the loop.
    EXPECT_EQ(caps, 6);
}

TEST(Pawns, TheNumberHidesAtMostAThirdOfTheSymbolAloneOrShared) {
    // Six caps on the start cell, then one alone: every cap's number covers at most a
    // third of its symbol and stays within the cap's own reach.
    for (int seats : {6, 1}) {
        test::Driver d(1, players(5));
        d.start();
        d.frames(2);
        // For the second round the other five pawns are shifted along SpaceX, which leaves seat 3
        // alone on the start cell.
        if (seats == 1)
            for (auto* p : d.world().each<Pawn>())
                if (p->seat != 3) p->SpaceX -= 3;
        test::RecordingCanvas canvas;
        for (auto* p : d.world().each<Pawn>())
            if (p->seat == 3 || seats == 6) p->draw(d.world(), canvas);
        int caps = 0;
        for (const auto& img : canvas.images) {
            if (img.name != "pion") continue;
            ++caps;
            const Box symbol = capSymbolBox(img.x, img.y, img.scaleX);
            double hidden = 0;
            int numbers = 0;
            for (const auto& t : canvas.texts) {
                const Box n = numberBox(t);
                const double cx = (n.left + n.right) / 2, cy = (n.top + n.bottom) / 2;
                // 40 times the scale is the cap's radius. A number whose centre lies farther out
                // belongs to another cap and is skipped.
                if (t.role != FontRole::pawnNumber || std::hypot(cx - img.x, cy - img.y) > 40 * img.scaleX) continue;
                ++numbers;
                // The covered areas are added up, so the limit below applies to all numbers found
                // on this cap together.
                hidden += overlapArea(n, symbol);
            }
            // With six caps on one cell this also fails when a neighbour's number slips inside
            // this cap's radius, or when its own number lies outside it.
            EXPECT_EQ(numbers, 1) << "one number on each cap";
            EXPECT_LE(hidden, area(symbol) / 3) << seats << " on the cell";
        }
        EXPECT_EQ(caps, seats);
    }
}

TEST(NameList, TheCardsPlayerStaysGreenUntilTheCardCloses) {
    // Four players, seat 2 throws and lands on a card; five frames later `beurt` is 3.
    test::Driver d(1, players(3));
    d.start();
    d.clearRing();
    d.state().beurt = 2;
    openCardPanel(d.world(), CardPanelKind::question);
    auto* die = d.first<Die>();
    die->setTimer(Die::kTurnTimer, 0);
    // From here the turn is already with seat 3 while the card still belongs to seat 2, the moment
    // at which the two could be confused.
    d.state().beurt = 3;
    d.state().vraag = 2;
    auto colourOf = [&](int seat) {
        // Each call draws onto a fresh canvas, so the colour reflects the state at that moment and
        // not an earlier drawing.
        test::RecordingCanvas canvas;
        d.first<BoardController>()->draw(d.world(), canvas);
        const auto* t = canvas.lastText("Player " + std::to_string(seat));
        // A name that was not drawn gives a colour that is neither green nor white, so the
        // comparisons below fail instead of crashing.
        return t ? t->color : Color{1, 2, 3};
    };
    EXPECT_EQ(colourOf(2), colors::green) << "the card's player acts";
    EXPECT_EQ(colourOf(3), colors::white) << "the next seat waits for the card";
    EXPECT_EQ(d.state().beurt, 3) << "the turn itself has passed as always";
    d.tap("opdrachtvoltooid");
    // If the card were still open, the colours checked next would say nothing about what closing
    // it does.
    ASSERT_FALSE(cardPanelShows(d.world()));
    EXPECT_EQ(colourOf(3), colors::green) << "the green moves on when the card closes";
    EXPECT_EQ(colourOf(2), colors::white);
}

TEST(Coins, NoCoinsRefillsTheGlassInTheSameFrame) {
    test::Driver d(1, players(2));
    d.start();
    // Coins below zero are no debt to carry on: -3 ends at 0 after one refill, just as an exact 0
    // would be left.
    d.state().coins[2] = -3;
    d.state().glas[2] = 1;
    d.frames(1);
    EXPECT_EQ(d.state().coins[2], 0);
    EXPECT_EQ(d.state().glas[2], 5);
    // The glass's picture has to follow within the same frame, not one frame after the level
    // changed.
    EXPECT_EQ(d.world().firstOfKind("drink_player2")->frame, 5);
}

TEST(Glasses, GaugeShowsTheLevel) {
    test::Driver d(1);
    d.start();
    // The levels go down, as in play, and end at 1, which is the picture the last check expects to
    // find unchanged.
    for (int level : {4, 3, 2, 1}) {
        d.state().glas[1] = level;
        d.frames(1);
        EXPECT_EQ(d.world().firstOfKind("drink_player1")->frame, level);
    }
    // The level is raised without running out of coins, so the picture stays at 1, unlike in the
    // coins test, where it reaches 5.
    d.state().glas[1] = 5;
    d.frames(1);
    EXPECT_EQ(d.world().firstOfKind("drink_player1")->frame, 1) << "a full glass comes back through the refill only";
}

TEST(Win, LowerSeatWinsWhenTwoGlassesEmptyInOneFrame) {
    test::Driver d(1, "[settings]\naantalspelers = 3\n[player]\nplayer2 = \"Bo\"\nplayer3 = \"Cy\"\n");
    d.start();
    // Seat 3 is emptied first, yet both are at 0 before the frame runs, so the order of these two
    // lines must not decide the winner.
    d.state().glas[3] = 0;
    d.state().glas[2] = 0;
    d.frames(1);
    EXPECT_EQ(d.state().gewonnen, "Bo");
    EXPECT_EQ(d.world().ofKind("win_panel").size(), 1u);
    EXPECT_EQ(d.world().ofKind("menu_button").size(), 1u);
    EXPECT_EQ(d.world().ofKind("opnieuwspelen_button").size(), 1u);
    Die* die = d.first<Die>();
    EXPECT_FALSE(die->visible);
    EXPECT_EQ(die->vast, 1);
    EXPECT_EQ(d.first<BoardController>()->vast, 0);
    // The glasses are still empty in these frames, so a win that was not remembered would open a
    // new panel each time.
    d.frames(5);
    EXPECT_EQ(d.world().ofKind("win_panel").size(), 1u) << "one win panel only";
    d.tap("opnieuwspelen_button");
    EXPECT_TRUE(d.world().ofKind("win_panel").empty()) << "a full restart builds a fresh board";
    EXPECT_EQ(d.state().glas[2], 5);
    // The die is looked up again, because the restart builds a new board and the pointer taken
    // earlier must not be used.
    EXPECT_TRUE(d.first<Die>()->visible);
}

TEST(Win, MenuButtonRestartsAndAPressReleasedElsewhereDoesNothing) {
    test::Driver d(1);
    d.start();
    d.state().glas[1] = 0;
    d.frames(1);
    d.press("menu_button");
    d.frames(1);
    // The button is pressed but the release lands away from it, so it must not act. The tap below
    // then shows that the same button still works.
    d.releaseAt(20, 1000);
    d.frames(1);
    EXPECT_EQ(d.world().firstOfKind("menu_button")->frame, 1) << "still pressed, nothing done";
    d.tap("menu_button");
    EXPECT_TRUE(d.world().ofKind("win_panel").empty());
}

TEST(WinPanel, CaptionsInTheLanguageOfTheSettings) {
    struct Case {
        const char* taal;
        const char* heading;
        const char* replay;
        const char* menu;
    };
    // A language without a table shows the Dutch captions the game starts from.
    for (const Case c : {Case{"1", "Gefeliciteerd Player 2", "Opnieuw", "Menu"},
                         Case{"2", "Congratulations Player 2", "Replay", "Menu"},
                         Case{"3", "Glückwunsch Player 2", "Nochmal", "Menü"}, Case{"4", "Gefeliciteerd Player 2", "Opnieuw", "Menu"},
                         Case{"nan", "Gefeliciteerd Player 2", "Opnieuw", "Menu"}}) {
        test::Driver d(1, std::string("[settings]\ntaal = ") + c.taal + "\n");
        d.start();
        d.state().glas[2] = 0;
        d.frames(1);
        test::RecordingCanvas canvas;
        // The whole world is drawn here, since the panel and its buttons are entities apart from
        // the board controller.
        d.world().draw(canvas);
        EXPECT_NE(canvas.findText(c.heading), nullptr) << c.taal;
        EXPECT_NE(canvas.findText(c.replay), nullptr) << c.taal;
        EXPECT_NE(canvas.findText(c.menu), nullptr) << c.taal;
        // An empty line would mean that a caption was missing for this language.
        for (const auto& t : canvas.texts) EXPECT_FALSE(t.line.empty());
    }
}

TEST(WinPanel, AHugeOrBrokenNameIsCutToThePanelAndCostsLittleToDraw) {
    test::Driver d(1);
    d.start();
    // The length of 5 keeps the NUL and the stray byte in the name, and the million letters after
    // them make it far too long for the panel.
    d.state().player[2] = std::string("Bo\0b\xFF", 5) + std::string(1 << 20, 'W');
    d.state().glas[2] = 0;
    d.frames(1);
    ASSERT_EQ(d.state().gewonnen.size(), (1u << 20) + 5) << "the name itself stays whole";
    test::RecordingCanvas canvas;
    d.world().draw(canvas);
    const std::string shown = "Gefeliciteerd Bo\xEF\xBF\xBD" "b\xEF\xBF\xBDWWW";
    const test::RecordingCanvas::Text* title = nullptr;
    for (const auto& t : canvas.texts)
        if (t.line.rfind(shown, 0) == 0) title = &t;
    ASSERT_NE(title, nullptr) << "the NUL and the stray byte show as replacement characters";
    EXPECT_LE(canvas.textWidth(FontRole::panelTitle, title->line, title->size), 960) << "at the size it is drawn";
    EXPECT_EQ(title->line.substr(title->line.size() - 3), "\xE2\x80\xA6") << "cut with an ellipsis";
    // Over a million bytes are in the name, so measuring it in full even once would break this
    // limit.
    EXPECT_LT(canvas.measuredBytes, 100000u) << "only what can show is laid out";
}

TEST(TurnBanner, TimelineWithoutTouches) {
    test::Driver d(1);
    d.start();
    TurnBanner* b = d.first<TurnBanner>();
    // The id is kept because the banner is gone at the end, when its pointer may no longer be
    // followed.
    const int bannerId = b->id;
    // The board's first updates run as it is entered, before it is first drawn.
    std::vector<double> values{b->value};
    for (int update = 2; update <= 69; ++update) {
        d.frames(1);
        // This comes before the value is read: if the banner had been removed or replaced, the
        // pointer would be stale.
        ASSERT_EQ(d.first<TurnBanner>(), b) << "update " << update;
        values.push_back(b->value);
    }
    // Index i holds the value after update i + 1. It climbs by 0.1 to 3.5 at update 35 and then
    // falls by 0.1, so index 59 is 3.5 - 25 * 0.1 = 1.0.
    EXPECT_NEAR(values[0], 0.1, 1e-9);
    EXPECT_NEAR(values[9], 1.0, 1e-9);
    EXPECT_NEAR(values[10], 1.1, 1e-9);
    EXPECT_NEAR(values[34], 3.5, 1e-6);
    EXPECT_NEAR(values[35], 3.4, 1e-6) << "the hold timer fired just before update 36";
    EXPECT_NEAR(values[59], 1.0, 1e-6);
    EXPECT_NEAR(values[68], 0.1, 1e-6);
    // One more step would take the value from 0.1 to 0, and that is where the banner is removed.
    d.frames(1);
    for (auto* e : d.world().live()) EXPECT_NE(e->id, bannerId) << "removed in update 70";
}

TEST(TurnBanner, ATouchDuringTheFadeInFadesItOutAtOnce) {
    test::Driver d(1);
    d.start();
    d.frames(3);  // the entry's update and three frames
    TurnBanner* b = d.first<TurnBanner>();
    // Four updates of 0.1 have run, the one on entry included.
    EXPECT_NEAR(b->value, 0.4, 1e-9);
    d.press("dobbelsteen");
    d.frames(1);
    EXPECT_EQ(b->fading, 1);
    EXPECT_NEAR(b->value, 0.3, 1e-9) << "in the same frame";
    test::RecordingCanvas canvas;
    b->draw(d.world(), canvas);
    ASSERT_EQ(canvas.images.size(), 1u);
    // Below 1 the value is used directly as the opacity.
    EXPECT_NEAR(canvas.images[0].alpha, 0.3, 1e-9);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].color, colors::black);
}

TEST(TurnBanner, ATouchAboveOneStaysOpaqueUntilBelowOne) {
    test::Driver d(1);
    d.start();
    d.frames(19);  // value 2.0 after the entry's update and 19 frames
    d.pressAt(100, 1000);
    d.frames(1);
    TurnBanner* b = d.first<TurnBanner>();
    EXPECT_NEAR(b->value, 1.9, 1e-9);
    d.releaseAt(100, 1000);
    // Letting go does not stop the fade: ten more updates take 1.9 down to 0.9.
    d.frames(10);
    EXPECT_NEAR(b->value, 0.9, 1e-6);
}

}  // namespace
}  // namespace tk
