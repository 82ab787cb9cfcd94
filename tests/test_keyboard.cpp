// The game by keyboard and for a screen reader: the focus ring in reading order, Enter
// and Space pressing as a finger does, the die and a card's first button focused first,
// the arrows as walk the line's finger; the words of what just happened and the name
// of the screen.
#include <gtest/gtest.h>

#include <string>

#include "board/die.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
#include "board/ring.h"
#include "game/keyboard_focus.h"
#include "minigames/walk_the_line.h"
#include "recording_canvas.h"
#include "state/screen_names.h"

namespace tk {
namespace {

using test::Driver;

Element* focused(Driver& d) {
    for (auto* e : d.world().live())
        if (e->id == d.game->keys.focused()) return e;
    return nullptr;
}
std::string focusedKind(Driver& d) {
    const Element* e = focused(d);
    return e ? e->kind : "(none)";
}

TEST(Keyboard, TabMovesAVisibleRingInReadingOrderAndShiftTabBack) {
    Driver d(1, "[settings]\ntaal = 1\n");
    d.start(screens::kOptions);
    d.frames(1);
    EXPECT_FALSE(d.game->keys.ringShown()) << "no ring before a key";
    // Row by row from the top, each row from the left.
    const char* order[] = {"nederlands", "engels", "duits", "sound_onoff", "volume_slider", "vibratie_onoff", "rustig_onoff"};
    d.key(Key::tab);
    EXPECT_TRUE(d.game->keys.ringShown());
    EXPECT_EQ(focusedKind(d), order[0]) << "the first key shows where the focus is";
    for (int i = 1; i < 7; ++i) {
        d.key(Key::tab);
        EXPECT_EQ(focusedKind(d), order[i]) << i;
    }
    test::RecordingCanvas c;
    d.game->draw(c);
    const Box b = boundsOf(focused(d)->shape());
    bool ring = false;
    for (const auto& r : c.rects) ring = ring || (r.box.left < b.left && r.box.right > b.right && r.color == Color{255, 214, 0});
    EXPECT_TRUE(ring) << "a bright ring around the focused control";
    // Shift+Tab: back, and the Shift held for it is no developer's Shift.
    d.keyDown(Key::shift);
    d.frames(1);
    d.key(Key::tabBack);
    d.keyUp(Key::shift);
    d.frames(1);
    EXPECT_EQ(focusedKind(d), order[5]);
    EXPECT_EQ(d.state().debug, 0) << "the overlay stays off";
    // A finger hides the ring again.
    d.pressAt(10, 10);
    d.frames(1);
    EXPECT_FALSE(d.game->keys.ringShown());
}

TEST(Keyboard, EnterAndSpacePressTheFocusedControlAsAFingerDoes) {
    Driver d(1, "[settings]\ntaal = 1\n");
    d.start(screens::kOptions);
    d.key(Key::tab);
    d.key(Key::tab);  // engels
    ASSERT_EQ(focusedKind(d), "engels");
    d.key(Key::enter);
    EXPECT_EQ(d.state().taal, 2) << "chosen and stored as by a finger";
    d.key(Key::tab);
    d.key(Key::tab);
    d.key(Key::tab);  // volume
    ASSERT_EQ(focusedKind(d), "volume_slider");
    d.key(Key::left);
    d.key(Key::left);
    EXPECT_EQ(d.state().volume, 90) << "the arrows step the volume";
    d.key(Key::tab);
    d.key(Key::space);
    EXPECT_EQ(d.state().vibr, 2) << "Space presses too";
    // On the main menu Space keeps the developers' meaning.
    Driver menu(1);
    menu.start(screens::kMenu);
    menu.key(Key::tab);
    menu.key(Key::space);
    EXPECT_EQ(menu.world().screenName(), screens::kWalkTheLine);
}

TEST(Keyboard, TheDieFirstOnTheBoardAndTheCardsFirstButtonOnACard) {
    Driver d(5);
    d.start();
    d.clearRing();
    for (int col = 1; col <= 6; ++col) d.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
    d.frames(1);
    d.key(Key::tab);
    EXPECT_EQ(focusedKind(d), "dobbelsteen");
    d.key(Key::enter);
    ASSERT_NE(d.world().firstOfKind("vragen_kaart"), nullptr) << "Enter threw the die";
    d.frames(2);
    test::RecordingCanvas c;
    d.game->draw(c);  // as a front end draws every frame
    EXPECT_EQ(focusedKind(d), "opdrachtvoltooid") << "the card's first button";
    d.key(Key::tab);
    EXPECT_EQ(focusedKind(d), "opdrachtverknald");
    const double coins = d.state().coins[1];
    d.key(Key::enter);
    EXPECT_EQ(d.state().coins[1], coins - 2) << "failed, as a finger would";
    d.game->draw(c);
    EXPECT_EQ(focusedKind(d), "dobbelsteen") << "back on the die once the card closed";
}

// Keys that reach the game in one frame (a fast typist, or a busy page that hands over
// a while of keys at once) act in the order they came, as a frame apart: the focus
// moves before an Enter after the Tab presses, and an Enter before a Tab presses where
// the focus was.
TEST(Keyboard, KeysOfOneFrameActInTheOrderTheyCame) {
    const auto keys = [](Driver& d, std::initializer_list<Key> list) {
        for (Key k : list) {
            d.keyDown(k);
            d.keyUp(k);
        }
        d.frames(1);
    };
    {
        Driver d(5, "[settings]\ntaal = 2\n[player]\nplayer1 = Anna\n");
        d.start();
        d.clearRing();
        d.frames(1);
        keys(d, {Key::tab, Key::enter});
        EXPECT_EQ(focusedKind(d), "dobbelsteen");
        EXPECT_GT(d.first<Die>()->guard, 0) << "thrown in the frame of the keys";
        EXPECT_EQ(d.game->narrator.said().rfind("Anna throws ", 0), 0u) << d.game->narrator.said();
    }
    {
        Driver d(1, "[settings]\ntaal = 1\n");
        d.start(screens::kOptions);
        d.frames(1);
        keys(d, {Key::tab, Key::tab, Key::enter});
        EXPECT_EQ(d.state().taal, 2) << "the second control pressed";
        EXPECT_EQ(focusedKind(d), "engels");
        keys(d, {Key::tab});
        keys(d, {Key::enter, Key::tab});
        EXPECT_EQ(d.state().taal, 3) << "pressed where the focus was";
        EXPECT_EQ(focusedKind(d), "sound_onoff") << "then moved on";
    }
    {
        // The downs in one frame, the ups in the next: the throw comes with Enter's release.
        Driver d(5);
        d.start();
        d.clearRing();
        d.frames(1);
        d.keyDown(Key::tab);
        d.keyDown(Key::enter);
        d.frames(1);
        EXPECT_EQ(d.first<Die>()->guard, 0) << "held, not thrown yet";
        d.keyUp(Key::tab);
        d.keyUp(Key::enter);
        d.frames(1);
        EXPECT_GT(d.first<Die>()->guard, 0);
    }
}

// Where the focus goes is a matter of the game's frames only, never of how often a front
// end draws: a game played by keys goes the same way drawn every frame or never.
TEST(Keyboard, TheFocusFollowsTheFramesNotTheDrawing) {
    std::vector<std::string> ways[2];
    for (int drawing = 0; drawing < 2; ++drawing) {
        Driver d(7);
        test::RecordingCanvas c;
        if (drawing) d.afterFrame = [&] { d.game->draw(c); };
        d.start();
        d.clearRing();
        for (int col = 1; col <= 9; col += 2) d.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
        d.frames(1);
        for (int step = 0; step < 80; ++step) {
            d.key(step % 7 == 3 ? Key::tab : Key::enter);
            d.frames(step % 5);
            ways[drawing].push_back(d.world().screenName() + " " + focusedKind(d) + " " +
                                    std::to_string(d.state().beurten) + " " +
                                    std::to_string(d.state().coins[1]) + " " + std::to_string(d.state().coins[2]) + " " +
                                    std::to_string(d.state().glas[1]) + " " + std::to_string(d.state().glas[2]));
        }
    }
    EXPECT_EQ(ways[0], ways[1]);
}

TEST(Keyboard, TheArrowsMoveWalkTheLinesFinger) {
    Driver d(3);
    d.start(screens::kWalkTheLine);
    d.key(Key::tab);
    d.key(Key::enter);  // the start button
    d.frames(30);       // the spawner arms
    d.keyDown(Key::right);
    d.frames(2);
    const Marker* marker = d.first<Marker>();
    ASSERT_NE(marker, nullptr) << "the finger went down at the line's start";
    const double x0 = marker->x;
    d.frames(10);
    EXPECT_NEAR(marker->x, x0 + 10 * KeyboardFocus::kFingerStep, KeyboardFocus::kFingerStep) << "it follows the key";
    d.keyUp(Key::right);
    d.frames(2);
    EXPECT_EQ(marker->drag, 0) << "let go, the finger lifts";
}

TEST(Narrator, SaysTheTurnTheThrowTheCardAndTheOutcome) {
    Driver d(5, "[settings]\ntaal = 2\n[player]\nplayer1 = Anna\n");
    d.start();
    d.clearRing();
    for (int col = 1; col <= 6; ++col) d.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
    d.frames(1);
    EXPECT_EQ(d.game->narrator.said(), "Anna, roll!");
    EXPECT_EQ(d.game->narrator.screenLabel(d.world()), "Game board");
    const auto before = d.game->narrator.count();
    d.release("dobbelsteen");
    d.frames(1);
    const auto* card = d.first<WordCardPanel>();
    ASSERT_NE(card, nullptr);
    const std::string said = d.game->narrator.said();
    EXPECT_EQ(said.rfind("Anna throws " + std::to_string(d.first<Die>()->Roll) + ".", 0), 0u) << said;
    EXPECT_NE(said.find("QUESTION CARD: "), std::string::npos) << said;
    EXPECT_GT(d.game->narrator.count(), before);
    d.frames(8);
    d.tap("opdrachtvoltooid");
    EXPECT_NE(d.game->narrator.said().find("Anna: +1 coin"), std::string::npos) << d.game->narrator.said();
    // Every screen has a name, in the language in force.
    Driver de(1, "[settings]\ntaal = 3\n");
    de.start(screens::kMenu);
    EXPECT_EQ(de.game->narrator.screenLabel(de.world()), "Tapkeizer: Hauptmenü");
    de.tap("opties");
    EXPECT_EQ(de.game->narrator.screenLabel(de.world()), "OPTIONEN");
}

}  // namespace
}  // namespace tk
