// The picture of the night: what it shows, and the win panel's button that makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/win_panel.h"
#include "driver.h"
#include "look/night_picture.h"
#include "recording_canvas.h"
#include "state/achievements.h"

namespace tk {
namespace {

// A line that holds text (that is text, with whole).
bool drawn(const test::RecordingCanvas& c, const std::string& text, Color* colour = nullptr, bool whole = false) {
    for (const auto& t : c.texts)
        if (whole ? t.line == text : t.line.find(text) != std::string::npos) {
            if (colour) *colour = t.color;
            return true;
        }
    return false;
}

// Every seat in play with its cap, its name in its colour, its sips, coins, cards and
// minigames won, the badges of the night by their seat, the winner and the date.
TEST(NightPicture, ShowsEverySeatsNightBadgesAndDate) {
    test::Driver d(2);
    d.start();
    SharedState& s = d.state();
    s.aantalspelers = 2;  // three players
    s.player[1] = "Lena";
    s.player[2] = "Zo\u00eb";
    s.player[3] = "Bram";
    s.gewonnen = "Zo\u00eb";
    SeatTally& zoe = s.tally.seats[2];
    zoe.sips = 5;
    zoe.coinsWon = 7;
    zoe.coinsLost = 2;
    zoe.cardsDone = {3, 1, 0};
    zoe.cardsFailed = {0, 1, 0};
    zoe.played = {2, 1};
    zoe.won = {1, 1};
    s.tally.seats[3].sips = 1;
    test::RecordingCanvas c;
    drawNightPicture(c, s, {{2, 0}, {3, 1}}, "2027-01-04");
    for (int seat = 1; seat <= 3; ++seat) {
        Color colour{};
        ASSERT_TRUE(drawn(c, s.player[static_cast<std::size_t>(seat)], &colour, true)) << seat;
        EXPECT_EQ(colour, s.kl[seat]) << "the name in its seat's colour";
    }
    EXPECT_FALSE(drawn(c, "Player 4")) << "only the seats in play";
    EXPECT_TRUE(drawn(c, "Slokken 5"));
    EXPECT_TRUE(drawn(c, "Slokken 1"));
    EXPECT_TRUE(drawn(c, "+7 / -2"));
    EXPECT_TRUE(drawn(c, "4/1")) << "cards done and failed";
    EXPECT_TRUE(drawn(c, "2/3")) << "minigames won of played";
    EXPECT_TRUE(drawn(c, "2027-01-04"));
    EXPECT_TRUE(drawn(c, "Gefeliciteerd Zo\u00eb"));
    // The caps (with their symbols) and one medal for each badge of the night.
    const auto count = [&](const std::string& name) {
        return std::count_if(c.images.begin(), c.images.end(), [&](const auto& i) { return i.name == name; });
    };
    EXPECT_GE(count("pion"), 3);
    EXPECT_EQ(count("badge_medal"), 2);
    EXPECT_EQ(count(std::string(kAchievements[0].image)), 1);
    EXPECT_EQ(count(std::string(kAchievements[1].image)), 1);
}

// The win panel offers the picture only where the front end can make one; the button
// hands it the picture, says at once that it is being made, and then what became of it,
// also when the answer comes frames later (a browser's share sheet); it makes one picture
// at a time, and an answer for an earlier game's panel says nothing on a new one.
TEST(NightPicture, TheWinPanelsButtonHandsThePictureOnAndSaysWhatBecameOfIt) {
    {
        test::Driver plain(3);
        plain.start();
        plain.state().glas[1] = 0;
        plain.frames(2);
        ASSERT_NE(plain.first<WinPanel>(), nullptr);
        EXPECT_EQ(plain.world().firstOfKind(NightPictureButton::kKind), nullptr) << "no picture without a maker";
    }
    struct Case {
        PictureOutcome outcome;
        std::string name, note;
        int cue;  // the cue it sounds: completed, failed, or none (-1)
    };
    const Case cases[] = {
        {PictureOutcome::kept, "/home/sam/Afbeeldingen/tapkeizer-avond.png",
         "Bewaard als /home/sam/Afbeeldingen/tapkeizer-avond.png", int(Cue::completed)},
        {PictureOutcome::downloaded, "tapkeizer-avond-2027-01-04-2315.png",
         "Gedownload als tapkeizer-avond-2027-01-04-2315.png", int(Cue::completed)},
        {PictureOutcome::shared, "tapkeizer-avond.png", "Foto gedeeld!", int(Cue::completed)},
        {PictureOutcome::notShared, "tapkeizer-avond.png", "", -1},
        {PictureOutcome::failed, "", "De foto van de avond kon niet worden bewaard.", int(Cue::failed)},
    };
    for (const bool later : {false, true})
        for (const Case& c : cases) {
            const test::TempDir dir;
            Services services;
            services.dataDir = dir.str();
            int made = 0;
            PictureDone answer;
            test::RecordingCanvas picture;
            services.today = [] { return std::string("2027-01-04"); };
            services.savePicture = [&](const std::function<void(Canvas&)>& draw, const PictureDone& done) {
                ++made;
                draw(picture);
                if (later) answer = done;
                else done(c.outcome, c.name);
            };
            Game game(services);
            game.setFirstScreen(screens::kBoard);
            game.world.start();
            FrameInput none;
            game.frame(none);
            game.state.glas[1] = 0;
            game.frame(none);
            game.frame(none);
            auto* button = game.world.firstOfKind(NightPictureButton::kKind);
            ASSERT_NE(button, nullptr);
            FrameInput press, release;
            press.pointer.push_back({PointerEvent::Type::press, button->x, button->y});
            release.pointer.push_back({PointerEvent::Type::release, button->x, button->y});
            // The outcome's cues over the frames from the press on.
            bool completed = false, failed = false;
            auto step = [&](const FrameInput& in) {
                game.frame(in);
                completed = completed || game.cues().has(Cue::completed);
                failed = failed || game.cues().has(Cue::failed);
            };
            step(press);
            step(release);
            EXPECT_EQ(made, 1);
            EXPECT_FALSE(picture.texts.empty());
            const auto* panel = game.world.first<WinPanel>();
            ASSERT_NE(panel, nullptr);
            if (later) {
                EXPECT_EQ(panel->pictureNote, "De foto wordt gemaakt\u2026");
                step(press);
                step(release);
                EXPECT_EQ(made, 1) << "one picture at a time";
                step(none);
                EXPECT_FALSE(completed || failed) << "nothing sounds before the answer";
                answer(c.outcome, c.name);
            }
            step(none);
            EXPECT_EQ(panel->pictureNote, c.note) << static_cast<int>(c.outcome) << " later " << later;
            EXPECT_EQ(completed, c.cue == int(Cue::completed)) << static_cast<int>(c.outcome);
            EXPECT_EQ(failed, c.cue == int(Cue::failed)) << static_cast<int>(c.outcome);
            if (!later) continue;
            // Another press makes another picture; its answer, come after a new game
            // began, tells nothing to the new game's panel.
            game.frame(press);
            game.frame(release);
            EXPECT_EQ(made, 2);
            game.world.fullRestart();
            game.frame(none);
            game.state.glas[1] = 0;
            game.frame(none);
            game.frame(none);
            auto* fresh = game.world.first<WinPanel>();
            ASSERT_NE(fresh, nullptr);
            answer(PictureOutcome::failed, "");
            EXPECT_EQ(fresh->pictureNote, "");
        }
}

}  // namespace
}  // namespace tk
