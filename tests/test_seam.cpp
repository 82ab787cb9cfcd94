// What both front ends take from the core instead of deciding it themselves: the present
// step (what of a frame goes on screen), the cue policy (when a cue is heard or felt),
// which text prompt shows, and what the page's script reads from the core at its start
// (the stored files, the house-cards link's marker and limits).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "board/die.h"
#include "driver.h"
#include "game/cue_policy.h"
#include "game/front_end_seam.h"
#include "draw/present_step.h"
#include "engine/prompt.h"
#include "recording_canvas.h"
#include "screens/menu_screen.h"
#include "state/house_link.h"
#include "state/house_pack.h"
#include "state/player_stats.h"

namespace tk {
namespace {

// --- the present step ---

TEST(PresentStep, TheSamePictureShowsNothingAPressShowsOnlyItsButtonAndAResizeShowsAll) {
    // A still menu (nothing moves on its own) in a window of half the layout's size.
    test::Driver d(1, "[settings]\nrustig = 1\n");
    d.start(screens::kMenu);
    d.frames(3);
    test::RecordingCanvas measure;
    DrawList frame(measure);
    PresentStep present(measure);
    const Letterbox box = Letterbox::fit(960, 540);
    auto step = [&] {
        frame.clear();
        d.game->draw(frame);
        return present.step(frame, box, 960, 540);
    };
    EXPECT_EQ(step(), PresentStep::Show::whole) << "the first frame";
    EXPECT_EQ(step(), PresentStep::Show::nothing) << "the same picture again";
    EXPECT_TRUE(present.pixelAreas().empty());

    const Point button = d.centre(OptionsButton::kKind);
    d.pressAt(button.x, button.y);
    d.frames(1);
    ASSERT_EQ(step(), PresentStep::Show::areas) << "the pressed button changed, nothing else";
    ASSERT_FALSE(present.pixelAreas().empty());
    bool holdsButton = false;
    long pixels = 0;
    for (const PixelBox& p : present.pixelAreas()) {
        EXPECT_FALSE(p.empty());
        EXPECT_GE(p.left, 0);
        EXPECT_GE(p.top, 0);
        EXPECT_LE(p.right, 960);
        EXPECT_LE(p.bottom, 540);
        pixels += static_cast<long>(p.right - p.left) * (p.bottom - p.top);
        const Point at = box.toWindow(button.x, button.y);
        holdsButton = holdsButton || (p.left <= at.x && at.x < p.right && p.top <= at.y && at.y < p.bottom);
    }
    EXPECT_TRUE(holdsButton);
    EXPECT_LT(pixels, 960L * 540 / 4) << "the areas, not the window";
    // The frame left in the list is the one shown before, the next one the new picture.
    EXPECT_FALSE(frame.sameDrawing(present.next()));
    EXPECT_EQ(step(), PresentStep::Show::nothing);

    present.redrawWhole();
    EXPECT_EQ(step(), PresentStep::Show::whole) << "resized, exposed: all of it, although nothing changed";
    EXPECT_EQ(step(), PresentStep::Show::nothing);
}

TEST(PresentStep, AnAreaInPixelsIsAPixelLargerOnWholePixelsWithinTheWindow) {
    const Letterbox half = Letterbox::fit(960, 540);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        Box box;
        PixelBox pixels;
    } rows[] = {
        {"inside, on whole pixels", {100, 200, 300, 400}, {49, 99, 151, 201}},
        {"between pixels: outwards", {101, 201, 303, 403}, {49, 99, 153, 203}},
        {"over the top left corner", {-50, -50, 10, 10}, {0, 0, 6, 6}},
        {"past the bottom right", {1900, 1060, 2500, 1500}, {949, 529, 960, 540}},
        {"wholly outside", {-400, -400, -100, -100}, {0, 0, 0, 0}},
        {"not a number", {nan, 0, 10, 10}, {0, 0, 6, 6}},
    };
    for (const auto& r : rows) EXPECT_EQ(pixelBox(half, r.box, 960, 540), r.pixels) << r.what;
    EXPECT_TRUE(pixelBox(half, rows[4].box, 960, 540).empty());
    // Bars beside a layout narrower than the window: the area moves with the picture.
    const Letterbox wide = Letterbox::fit(1200, 540);
    EXPECT_EQ(pixelBox(wide, {0, 0, 100, 100}, 1200, 540), (PixelBox{119, 0, 171, 51}));
}

// --- the cue policy ---

// A board with sound and vibration on as the settings say; the orders of every frame.
struct Played {
    test::Driver d;
    CuePolicy policy;
    std::vector<CueOrders> orders;
    bool heard = true;
    explicit Played(const std::string& settings) : d(5, settings) {
        d.afterFrame = [this] { orders.push_back(policy.afterFrame(*d.game, heard)); };
    }
    std::vector<Cue> playedSince(std::size_t from) const {
        std::vector<Cue> out;
        for (std::size_t i = from; i < orders.size(); ++i) out.insert(out.end(), orders[i].play.begin(), orders[i].play.end());
        return out;
    }
    int buzzesSince(std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < orders.size(); ++i) n += static_cast<int>(orders[i].buzz().size());
        return n;
    }
    int silencesSince(std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < orders.size(); ++i) n += orders[i].silence ? 1 : 0;
        return n;
    }
};

TEST(CuePolicy, AThrowIsHeardAndFeltOnlyWhileItsToggleIsOnAndTheGameIsHeard) {
    const struct {
        const char* what;
        const char* settings;
        bool heard;
        bool plays, buzzes;
    } rows[] = {
        {"both on", "[settings]\ngeluid = 1\nvibr = 1\n", true, true, true},
        {"sound off, vibration on", "[settings]\ngeluid = 2\nvibr = 1\n", true, false, true},
        {"sound on, vibration off", "[settings]\ngeluid = 1\nvibr = 2\n", true, true, false},
        {"both on, minimised", "[settings]\ngeluid = 1\nvibr = 1\n", false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Played p(r.settings);
        p.heard = r.heard;
        p.d.start();
        p.d.frames(2);
        const std::size_t from = p.orders.size();
        p.d.tap(Die::kKind);
        p.d.frames(20);
        const std::vector<Cue> played = p.playedSince(from);
        EXPECT_EQ(std::count(played.begin(), played.end(), Cue::rattle), r.plays ? 1 : 0);
        EXPECT_EQ(std::count(played.begin(), played.end(), Cue::hop), r.plays ? p.d.first<Die>()->Roll : 0);
        EXPECT_EQ(p.buzzesSince(from) > 0, r.buzzes);
        EXPECT_EQ(p.silencesSince(0), 0) << "nothing ever played is never cut";
    }
}

TEST(CuePolicy, SwitchedOffOrOutOfHearingEverySoundStopsOnceAndTheVolumeIsSentWhenItMoves) {
    Played p("[settings]\ngeluid = 1\nvibr = 2\nvolume = 100\n");
    p.d.start(screens::kOptions);
    p.d.frames(2);
    ASSERT_TRUE(p.orders[0].volumeChanged) << "the first frame says the volume";
    EXPECT_EQ(p.orders[0].volume, 1.0f);
    EXPECT_FALSE(p.orders[1].volumeChanged);

    std::size_t from = p.orders.size();
    p.d.tap("sound_onoff");
    p.d.frames(3);
    EXPECT_EQ(p.silencesSince(from), 1) << "cut the moment it goes off, once";
    EXPECT_TRUE(p.orders.back().play.empty());
    from = p.orders.size();
    p.d.tap("sound_onoff");  // the press clicks unheard, the switch on sounds its sample
    EXPECT_EQ(p.playedSince(from), std::vector<Cue>{Cue::soundOn});

    // Minimised: cut once; shown again, heard again.
    p.heard = false;
    from = p.orders.size();
    p.d.frames(3);
    EXPECT_EQ(p.silencesSince(from), 1);
    p.d.tap("sound_onoff");
    p.d.tap("sound_onoff");
    EXPECT_TRUE(p.playedSince(from).empty());
    p.heard = true;
    from = p.orders.size();
    p.d.tap("sound_onoff");
    EXPECT_EQ(p.playedSince(from), std::vector<Cue>{Cue::press}) << "the press of the switch that turns it off";

    from = p.orders.size();
    p.d.state().volume = 40;
    p.d.frames(2);
    ASSERT_TRUE(p.orders[from].volumeChanged);
    EXPECT_FLOAT_EQ(p.orders[from].volume, 0.4f);
    EXPECT_FALSE(p.orders[from + 1].volumeChanged);
}

TEST(CuePolicy, TheVibrationToggleIsFeltAndNotHeard) {
    Played p("[settings]\ngeluid = 1\nvibr = 2\n");
    p.d.start(screens::kOptions);
    p.d.frames(2);
    const std::size_t from = p.orders.size();
    p.d.tap("vibratie_onoff");
    EXPECT_EQ(p.playedSince(from), std::vector<Cue>{Cue::press});
    ASSERT_EQ(p.orders.back().buzz().size(), 1u);
    EXPECT_EQ(std::vector<int>(p.orders.back().buzz()[0].begin(), p.orders.back().buzz()[0].end()),
              std::vector<int>(vibrationPattern(Cue::vibrationOn).begin(), vibrationPattern(Cue::vibrationOn).end()));
}

// --- which prompt shows ---

TEST(PromptOnScreen, TheShownPromptStaysUntilAnsweredThenTheOldestComes) {
    test::Driver d;
    d.start(screens::kSetup);
    d.frames(2);
    PromptOnScreen shown;
    EXPECT_EQ(shown.follow(d.world().prompts()), nullptr);
    EXPECT_FALSE(shown.changed());

    d.tap("naam_player2");
    const OpenPrompt* p = shown.follow(d.world().prompts());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown.changed());
    const int second = p->id;
    // Two more open while it shows (a tap on the game under the prompt, as a test or a
    // second finger can): it stays, what is typed in it stays.
    d.tap("naam_player1");
    d.tap("naam_player3");
    ASSERT_EQ(d.world().prompts().openPrompts().size(), 3u);
    const int first = d.world().prompts().openPrompts()[1].id, third = d.world().prompts().openPrompts()[2].id;
    p = shown.follow(d.world().prompts());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, second);
    EXPECT_FALSE(shown.changed());

    // Answered: the oldest waiting one comes at once, before the game took the answer.
    shown.answered(second);
    d.answer(second, true, "Bo");
    p = shown.follow(d.world().prompts());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, first);
    EXPECT_TRUE(shown.changed());
    d.frames(1);
    EXPECT_EQ(d.state().player[2], "Bo");
    EXPECT_EQ(shown.follow(d.world().prompts())->id, first);
    EXPECT_FALSE(shown.changed());

    // A prompt the game closes itself makes way too; with none left, none shows.
    shown.answered(first);
    d.answer(first, false, "");
    d.frames(1);
    EXPECT_EQ(shown.follow(d.world().prompts())->id, third);
    d.world().prompts().clear();
    EXPECT_EQ(shown.follow(d.world().prompts()), nullptr);
    EXPECT_TRUE(shown.changed());
    EXPECT_EQ(shown.shownId(), 0);
}

// --- what the page reads at its start ---

// The page refuses a link where the core does: the marker and the limits it is handed
// are those at which the core's own reading of a link and of its pack turn.
TEST(FrontEndSeam, ThePagesLinkMarkerAndLimitsAreWhereTheCoreRefuses) {
    const auto seam = nlohmann::json::parse(frontEndSeamJson());
    const std::string marker = seam.at("link").at("marker");
    const std::size_t maxFragment = seam.at("link").at("maxFragment"), maxPack = seam.at("link").at("maxPackBytes");
    EXPECT_EQ(maxFragment, 8u * 1024) << "a link holds at most 8 KB of fragment";
    LinkProblem problem = LinkProblem::none;
    std::string detail;
    EXPECT_FALSE(readHouseLink("https://example.org/#" + std::string(40, 'A'), problem, detail));
    EXPECT_EQ(problem, LinkProblem::notALink);
    const std::string atLimit = marker + std::string(maxFragment - marker.size(), 'A');
    EXPECT_FALSE(readHouseLink("https://example.org/" + atLimit, problem, detail));
    EXPECT_EQ(problem, LinkProblem::broken) << "at the limit a link is read";
    EXPECT_FALSE(readHouseLink(atLimit + "A", problem, detail));
    EXPECT_EQ(problem, LinkProblem::tooLarge);

    test::Driver d;
    d.start(screens::kMenu);
    EXPECT_EQ(d.game->offerHouseCards(std::string(maxPack, ' ')), LinkProblem::broken);
    EXPECT_EQ(d.game->offerHouseCards(std::string(maxPack + 1, ' ')), LinkProblem::tooLarge);
}

// Every file the game writes is one the page puts back after a reload (or the set-aside
// copy of a damaged one, kept but never read again).
TEST(FrontEndSeam, TheStoredFilesAreEveryFileTheGameWrites) {
    const auto seam = nlohmann::json::parse(frontEndSeamJson());
    const std::set<std::string> stored = seam.at("storedFiles");
    std::set<std::string> written;
    test::Driver d(7, "", [&](int, const std::string& file) { written.insert(file); });
    d.start();
    d.frames(3);
    keepGameNow(d.world());  // the saved game
    HouseCards cards;
    cards.pack.cards.push_back({HouseKind::drinken, 0, "Proost!"});
    std::string error;
    EXPECT_NE(storeHouseCards(d.world().storage(), cards, error), 0) << error;
    d.state().player[1] = "Anna";
    d.state().player[2] = "Bo";
    EXPECT_NE(bookFinishedGame(d.world(), 1).ticket, 0);  // the achievements
    d.dir.write("stats.json", "{not json");
    loadStats(d.world());  // a damaged file set aside
    std::set<std::string> unknown;
    for (const std::string& f : written) {
        const auto dot = f.find(".damaged-");
        if (!stored.count(f.substr(0, dot))) unknown.insert(f);
    }
    EXPECT_EQ(unknown, std::set<std::string>{}) << "written, but not put back after a reload";
    for (const std::string& f : stored) EXPECT_TRUE(written.count(f)) << f << ": listed, but never written";
    EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const std::string& f) {
        return f.rfind("stats.json.damaged-", 0) == 0;
    }));
}

}  // namespace
}  // namespace tk
