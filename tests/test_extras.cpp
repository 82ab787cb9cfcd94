// The buddy's timing and lines, the developer overlay drawn last and over hidden
// elements, the developer keys on the screens that carry them, and the cheat prompt.
#include <gtest/gtest.h>

#include <set>

#include "board/die.h"
#include "driver.h"
#include "extras/buddy.h"
#include "extras/debug_tools.h"
#include "recording_canvas.h"
#include "state/screen_names.h"

namespace tk {
namespace {

using test::Driver;

// A screen holding only the buddy and its bubble, so thousands of frames stay quick.
void openBuddyScreen(Driver& d) {
    d.world().defineScreen("buddy_only", [](World& w) { placeBuddy(w, 300, 800, 600, 570); });
    d.world().goTo("buddy_only");
    d.frames(1);
}

TEST(Buddy, DelaysAreWholeFramesThatFire) {
    Random rng(5);
    std::set<int> seen;
    // With an even spread over 1 to 500, 20000 draws miss a given end with a chance of about
    // e^-40, and the fixed seed makes the outcome repeat.
    for (int i = 0; i < 20000; ++i) {
        const int d = buddyDelay(rng, 500);
        ASSERT_GE(d, 1) << "a timer set to 0 would never fire";
        ASSERT_LE(d, 500);
        seen.insert(d);
    }
    EXPECT_TRUE(seen.count(1) && seen.count(500)) << "both ends come up";
    Random zero(1);
    // An upper limit of zero leaves no valid range, yet the delay must still be 1 so that the
    // timer fires.
    EXPECT_EQ(buddyDelay(zero, 0), 1);
}

TEST(Buddy, WinksForExactly24FramesAtRandomTimes) {
    Driver d(8);
    d.start();
    openBuddyScreen(d);
    auto* buddy = d.first<Buddy>();
    std::vector<int> winkLengths, waits;
    int run = 0, wait = 0;
    bool winking = false;
    for (int f = 0; f < 6000; ++f) {
        d.frames(1);
        const bool now = buddy->image == "buddy_knippoog";
        // Both changes of state are handled before the counters move. The first winking frame
        // therefore resets run to 0 and then counts itself, and a wink of 24 frames is stored as
        // 24 on the first frame after it.
        if (now && !winking) {
            EXPECT_EQ(buddy->frame, 0) << "the wink starts at its first frame";
            waits.push_back(wait);
            run = 0;
        }
        if (!now && winking) {
            winkLengths.push_back(run);
            wait = 0;
        }
        winking = now;
        ++(now ? run : wait);
    }
    // A full cycle takes at most 500 + 24 = 524 frames, so 6000 frames leave room for about 11 of
    // them. A wink still running when the loop ends is not stored, so it cannot show up as a short
    // length.
    ASSERT_GE(winkLengths.size(), 10u);
    for (int len : winkLengths) EXPECT_EQ(len, 24);
    // The first wait is skipped because a frame had already run before counting began; later waits
    // are measured from the end of one wink to the start of the next.
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_LE(waits[i], 500);
    EXPECT_GT(std::set<int>(waits.begin(), waits.end()).size(), 3u) << "the waits differ";
}

TEST(Buddy, TheBubbleFollowsTheLanguageAtItsNextPick) {
    Driver d(3);
    d.start();
    d.state().taal = 1;
    openBuddyScreen(d);
    auto* bubble = d.first<SpeechBubble>();
    const std::string dutch = bubble->tkst;
    ASSERT_FALSE(dutch.empty());
    d.state().taal = 2;
    const int next = bubble->timerLeft(SpeechBubble::kLineTimer);
    ASSERT_GE(next, 1);
    // Stops one frame short of the pick, so the first pass of the loop below runs just the
    // remaining frame and lands on the new line.
    d.frames(next - 1);
    EXPECT_EQ(bubble->tkst, dutch) << "the line stays until the next pick";
    std::set<std::string> english;
    // Rereading the timer on each pass steps from pick to pick whatever the delays are. With three
    // equally likely lines, 40 picks leave one out less than once in a million runs.
    for (int i = 0; i < 40; ++i) {
        d.frames(bubble->timerLeft(SpeechBubble::kLineTimer));
        english.insert(bubble->tkst);
    }
    EXPECT_EQ(english.size(), 3u) << "every pick is among all three lines";
    EXPECT_EQ(english.count(dutch), 0u);

    // A hand-edited language: a Dutch line at creation, then no pick changes it.
    d.state().taal = 4;
    placeBuddy(d.world(), 300, 800, 600, 570);
    // The screen already holds a bubble, so the one just placed is taken from the back of the
    // list.
    auto* odd = d.world().each<SpeechBubble>().back();
    EXPECT_FALSE(odd->tkst.empty());
    test::RecordingCanvas canvas;
    odd->draw(d.world(), canvas);
    ASSERT_FALSE(canvas.texts.empty());
    EXPECT_EQ(canvas.texts[0].color, colors::darkGrey);
    EXPECT_EQ(canvas.texts[0].role, FontRole::message);
    // Counts 20 units of width for each character, so a line passes only if its length times 20
    // stays within the wrap width.
    for (const auto& t : canvas.texts) EXPECT_LE(20.0 * static_cast<double>(t.line.size()), SpeechBubble::kWrap);
}

TEST(DeveloperOverlay, DrawnLastOverEveryElementHiddenOnesToo) {
    Driver d(2);
    d.start();
    d.state().glas[1] = 0;  // a win hides the die
    d.frames(1);
    // The die has to be hidden at this point, otherwise finding its outline later would prove
    // nothing about hidden elements.
    ASSERT_FALSE(d.first<Die>()->visible);
    d.state().debug = 1;
    test::RecordingCanvas canvas;
    d.world().draw(canvas);
    // The canvas logs one letter per call in drawing order. Text after the first outline would
    // mean that an element was drawn over the overlay, and the overlay's own lines must come
    // before its outlines too.
    const auto firstRect = std::find(canvas.order.begin(), canvas.order.end(), 'r');
    ASSERT_NE(firstRect, canvas.order.end());
    // After the first outline only the overlay draws: images and outlines, and no text.
    EXPECT_EQ(std::count(firstRect, canvas.order.end(), 't'), 0);
    const Box dieBox = boundsOf(d.first<Die>()->shape());
    bool dieOutlined = false;
    for (const auto& r : canvas.rects) {
        EXPECT_NEAR(r.alpha, 0.6, 1e-9);
        dieOutlined |= r.box.left == dieBox.left && r.box.top == dieBox.top;
    }
    EXPECT_TRUE(dieOutlined) << "the hidden die is outlined";
    EXPECT_NE(canvas.findText("Global aantalplayers: 2"), nullptr);
    EXPECT_NE(canvas.findText("Beurt: 1Room persistant: 1"), nullptr);

    d.state().debug = 0;
    // A new canvas is needed because the first still holds the outlines and texts of the earlier
    // draw.
    test::RecordingCanvas off;
    d.world().draw(off);
    EXPECT_TRUE(off.rects.empty());
    EXPECT_EQ(off.findText("Global aantalplayers: 2"), nullptr);
}

TEST(DeveloperKeys, OnTheScreensThatCarryThem) {
    {
        Driver d(2);
        d.start();
        d.key(Key::shift);
        EXPECT_EQ(d.state().debug, 1);
        d.key(Key::shift);
        EXPECT_EQ(d.state().debug, 0) << "twice leaves it as it was";
        d.key(Key::space);
        EXPECT_EQ(d.world().screenName(), screens::kBoard) << "space is the main menu's only";
        d.key(Key::kp5);
        EXPECT_EQ(d.world().screenName(), screens::kWhereIsMyBeer);
    }
    {
        // Keypad 1 builds the board afresh: a new layout, the shared state as it was.
        Driver d(2);
        d.start();
        // Emptying the ring and throwing the die move the board away from its starting condition,
        // so the checks after the key can tell a rebuilt board from one left alone.
        d.clearRing();
        d.tap("dobbelsteen");
        d.frames(6);
        // The id is copied rather than the pointer kept, since the old die need not outlive the
        // rebuild.
        const int oldDie = d.first<Die>()->id;
        const double turn = d.state().beurt;
        d.key(Key::kp1);
        ASSERT_EQ(d.world().screenName(), screens::kBoard);
        EXPECT_NE(d.first<Die>()->id, oldDie);
        EXPECT_EQ(d.first<Die>()->Roll, 0);
        EXPECT_FALSE(d.world().each<Square>().empty()) << "a fresh ring";
        EXPECT_EQ(d.state().beurt, turn);
    }
}

TEST(CheatButton, OnlyItsOwnLastPromptAndTheExactCode) {
    Driver d(2);
    d.start();
    auto* cheat = d.world().create<CheatButton>(1800, 1000);
    // Runs one frame whose only input is the answer to a prompt, given by its id, whether it was
    // confirmed, and the text.
    const auto answer = [&](int id, bool ok, const std::string& text) {
        d.game->frame(FrameInput{{}, {}, {{id, ok, text}}});
    };
    d.tap("cheat");
    const int first = cheat->msg;
    ASSERT_NE(first, 0);
    ASSERT_EQ(d.world().prompts().openPrompts().back().caption, "Cheat: ");
    // The second tap puts a new id in msg, which makes the first prompt stale even though its
    // answer carries the right code.
    d.tap("cheat");
    const int second = cheat->msg;
    answer(first, true, "plonk");
    EXPECT_EQ(d.state().debug, 0) << "an answer to an earlier prompt is ignored";
    // Covers a capital letter, a space at either end, the code doubled and an empty answer, so
    // neither trimming nor partial matching can slip in.
    for (const char* wrong : {"Plonk", " plonk", "plonk ", "plonkplonk", ""}) {
        // Each try opens its own prompt and answers with the current id, so only the text can be
        // the reason for the refusal.
        d.tap("cheat");
        answer(cheat->msg, true, wrong);
        EXPECT_EQ(d.state().debug, 0) << "\"" << wrong << "\"";
    }
    d.tap("cheat");
    answer(cheat->msg, false, "plonk");
    EXPECT_EQ(d.state().debug, 0) << "cancelled";
    d.tap("cheat");
    answer(cheat->msg, true, "plonk");
    EXPECT_EQ(d.state().debug, 1);
    d.tap("cheat");
    answer(cheat->msg, true, "plonk");
    EXPECT_EQ(d.state().debug, 0) << "the code twice switches it back";
    (void)second;
}

}  // namespace
}  // namespace tk
