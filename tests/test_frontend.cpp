// What the core gives every front end: the 30 Hz step loop, the draw list with its
// unchanged-frame test, and the storage tickets that say when a written file is safe.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "driver.h"
#include "draw/assets.h"
#include "draw/changed_areas.h"
#include "draw/draw_list.h"
#include "typeset/font_roles.h"
#include "engine/step_loop.h"
#include "storage/storage.h"
#include "recording_canvas.h"
#include "state/settings_file.h"
#include "state/startup.h"

namespace tk {
namespace {

// Calls the loop at a display rate for a while; gives the frames run and the most run
// by one call.
struct DisplayRun {
    std::int64_t frames = 0;
    int mostInOneCall = 0;
};

DisplayRun display(StepLoop& loop, double from, double seconds, double hz) {
    DisplayRun r;
    const auto calls = static_cast<int>(std::floor(seconds * hz));
    for (int i = 0; i < calls; ++i) {
        int ran = 0;
        loop.step(from + i / hz, [&] { ++ran; });
        r.frames += ran;
        r.mostInOneCall = std::max(r.mostInOneCall, ran);
    }
    return r;
}

TEST(StepLoop, ThirtyFramesASecondAtAnyDisplayRate) {
    for (const double hz : {24.0, 30.0, 50.0, 59.94, 60.0, 75.0, 90.0, 120.0, 144.0, 240.0}) {
        StepLoop loop(100.0);
        const DisplayRun r = display(loop, 100.0, 20.0, hz);
        EXPECT_NEAR(static_cast<double>(r.frames), 600.0, 1.0) << hz << " Hz";
        EXPECT_LE(r.mostInOneCall, hz >= 30 ? 2 : 3) << hz << " Hz";
    }
}

TEST(StepLoop, AShortHiccupIsCaughtUpALongStallIsDropped) {
    // 0.1 s without a call (three frames late): the game keeps its time.
    StepLoop loop(0);
    DisplayRun a = display(loop, 0, 1.0, 60);
    int ran = 0;
    loop.step(1.1, [&] { ++ran; });
    EXPECT_LE(ran, StepLoop::kMaxStepsPerCall);
    const DisplayRun b = display(loop, 1.1 + 1 / 60.0, 0.9, 60);
    EXPECT_NEAR(static_cast<double>(a.frames + ran + b.frames), 60.0, 1.0);

    // Ten seconds hidden: a few frames at once, then the normal pace again, not a race
    // through three hundred missed frames.
    ran = 0;
    loop.step(12.0, [&] { ++ran; });
    EXPECT_EQ(ran, StepLoop::kMaxStepsPerCall);
    const DisplayRun after = display(loop, 12.0 + 1 / 60.0, 1.0, 60);
    EXPECT_NEAR(static_cast<double>(after.frames), 30.0, 1.0);
    EXPECT_EQ(after.mostInOneCall, 1);
}

TEST(StepLoop, AFrameRunNowUsesUpItsSlot) {
    StepLoop loop(0);
    int ran = 0;
    auto count = [&] { ++ran; };
    loop.step(0, count);  // the frame due at 0
    EXPECT_TRUE(loop.stepNow(0.01, count)) << "the frame due at 1/30 runs at once";
    EXPECT_FALSE(loop.stepNow(0.02, count)) << "never two frames ahead";
    EXPECT_EQ(loop.step(0.04, count), 0) << "the frame of 1/30 already ran";
    EXPECT_EQ(loop.step(1 / 15.0, count), 1);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(loop.framesRun(), 3);
}

// A frame of every kind of drawing call.
void drawSample(Canvas& c, double dieX, const std::string& name, double lineEnd) {
    c.image("dobbelsteen", 2, dieX, 540, 1, 1, 15, colors::white, 1);
    c.textLine(FontRole::playerName, name, 100, 100, colors::green, 1);
    c.circleOutline(300, 300, 50, 4, colors::red, 0.5);
    c.rectOutline(Box{10, 20, 30, 40}, 2, colors::blue, 1);
    c.thickPolyline(ThickPolyline{{{0, 0}, {100, lineEnd}}, 10}, colors::darkGreen, 1);
}

TEST(DrawList, AFrameDrawnAgainUnchangedIsNotPresented) {
    test::RecordingCanvas measure;
    DrawList list(measure);
    ShownFrame shown(measure);
    drawSample(list, 960, "Player 1", 50);
    EXPECT_TRUE(shown.changed(list)) << "the first frame is always drawn";

    struct Case {
        const char* what;
        double dieX;
        const char* name;
        double lineEnd;
        bool changed;
    };
    const Case cases[] = {
        {"the same frame", 960, "Player 1", 50, false},
        {"the die a pixel further", 961, "Player 1", 50, true},
        {"back where it was", 960, "Player 1", 50, true},
        {"another name of the same length", 960, "Player 2", 50, true},
        {"a bend of the line moved", 960, "Player 2", 51, true},
        {"and again the same", 960, "Player 2", 51, false},
    };
    for (const auto& c : cases) {
        list.clear();
        drawSample(list, c.dieX, c.name, c.lineEnd);
        EXPECT_EQ(shown.changed(list), c.changed) << c.what;
    }
    list.clear();
    drawSample(list, 960, "Player 2", 51);
    shown.invalidate();
    EXPECT_TRUE(shown.changed(list)) << "a window that was exposed is drawn whatever the frame";
}

TEST(DrawList, TheSharedStartOfTwoFramesEndsAtTheirFirstDifference) {
    // drawSample's records: 0 the die, 1 the name, 2 circle, 3 rectangle, 4 polyline.
    test::RecordingCanvas measure;
    DrawList a(measure), b(measure);
    drawSample(a, 960, "Player 1", 50);
    struct Case {
        const char* what;
        double dieX;
        const char* name;
        double lineEnd;
        std::size_t shared;
    };
    const Case cases[] = {
        {"the same frame", 960, "Player 1", 50, 5},
        {"the die moved, in front of everything else", 961, "Player 1", 50, 0},
        {"another name of the same length", 960, "Player 2", 50, 1},
        {"a bend of the line moved", 960, "Player 1", 51, 4},
    };
    for (const auto& c : cases) {
        b.clear();
        drawSample(b, c.dieX, c.name, c.lineEnd);
        EXPECT_EQ(a.samePrefix(b), c.shared) << c.what;
        EXPECT_EQ(b.samePrefix(a), c.shared) << c.what;
    }
    b.clear();
    drawSample(b, 960, "Player 1", 50);
    b.circleOutline(1, 2, 3, 4, colors::red, 1);  // one call more
    EXPECT_EQ(a.samePrefix(b), 5u);

    // A frame drawn in two parts draws all of it, in order.
    test::RecordingCanvas whole, parts;
    b.replay(whole);
    b.replay(parts, 0, 2);
    b.replay(parts, 2);
    EXPECT_EQ(whole.order, parts.order);
    ASSERT_EQ(parts.texts.size(), 1u);
    EXPECT_EQ(parts.texts[0].line, "Player 1");
}

bool covers(std::span<const Box> boxes, const Box& b) {
    for (const Box& a : boxes)
        if (a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom) return true;
    return false;
}

bool reaches(std::span<const Box> boxes, const Box& b) {
    for (const Box& a : boxes)
        if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return true;
    return false;
}

TEST(ChangedAreas, OnlyWhereARecordOfOneFrameHasNoPartnerInTheOther) {
    // drawSample's records: 0 the die (turned 15 degrees), 1 the name, 2 circle, 3
    // rectangle, 4 polyline.
    test::RecordingCanvas measure;
    DrawList a(measure), b(measure);
    drawSample(a, 960, "Player 1", 50);
    ChangedAreas areas;
    areas.find(a, a);
    EXPECT_TRUE(areas.none()) << "the same frame changes nothing";

    drawSample(b, 1000, "Player 1", 50);
    areas.find(a, b);
    ASSERT_FALSE(areas.whole());
    EXPECT_TRUE(covers(areas.boxes(), a.bounds(a.records()[0]))) << "where the die was";
    EXPECT_TRUE(covers(areas.boxes(), b.bounds(b.records()[0]))) << "where the die is";
    for (std::size_t i = 1; i < 5; ++i) EXPECT_FALSE(reaches(areas.boxes(), a.bounds(a.records()[i]))) << i;

    // A longer name moves every later text in the buffer: only the name changed.
    b.clear();
    b.textLine(FontRole::label, "Score", 1500, 900, colors::white, 1);
    drawSample(b, 960, "Player 1", 50);
    DrawList c(measure);
    c.textLine(FontRole::label, "Score: 12", 1500, 900, colors::white, 1);
    drawSample(c, 960, "Player 1", 50);
    areas.find(b, c);
    ASSERT_EQ(areas.boxes().size(), 1u);
    EXPECT_TRUE(covers(areas.boxes(), c.bounds(c.records()[0])));
    EXPECT_FALSE(reaches(areas.boxes(), c.bounds(c.records()[2]))) << "the name stays";

    // Two records that swap places change the picture where either lies.
    DrawList d(measure), e(measure);
    d.circleOutline(100, 100, 20, 4, colors::red, 1);
    d.circleOutline(1800, 1000, 20, 4, colors::blue, 1);
    e.circleOutline(1800, 1000, 20, 4, colors::blue, 1);
    e.circleOutline(100, 100, 20, 4, colors::red, 1);
    areas.find(d, e);
    EXPECT_FALSE(areas.none());
    EXPECT_TRUE(covers(areas.boxes(), d.bounds(d.records()[0])) || covers(areas.boxes(), d.bounds(d.records()[1])));

    // Many scattered changes end in a few boxes; most of the screen is the whole.
    ChangedAreas many;
    for (int i = 0; i < 40; ++i) many.add(Box{i * 45.0, (i % 7) * 150.0, i * 45.0 + 10, (i % 7) * 150.0 + 10});
    EXPECT_LE(many.boxes().size(), ChangedAreas::kMaxBoxes);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(covers(many.boxes(), Box{i * 45.0, (i % 7) * 150.0, i * 45.0 + 10, (i % 7) * 150.0 + 10})) << i;
    many.add(Box{0, 0, 1900, 1000});
    EXPECT_TRUE(many.whole());
}

TEST(DrawList, ReplayDrawsWhatTheGameDrew) {
    test::Driver d;
    d.start();
    d.frames(3);
    test::RecordingCanvas direct, replayed;
    d.game->draw(direct);
    DrawList list(replayed);
    d.game->draw(list);
    list.replay(replayed);
    ASSERT_FALSE(direct.images.empty());
    ASSERT_EQ(direct.images.size(), replayed.images.size());
    for (std::size_t i = 0; i < direct.images.size(); ++i) {
        EXPECT_EQ(direct.images[i].name, replayed.images[i].name);
        EXPECT_EQ(direct.images[i].frame, replayed.images[i].frame);
        EXPECT_EQ(direct.images[i].x, replayed.images[i].x);
    }
    ASSERT_EQ(direct.texts.size(), replayed.texts.size());
    for (std::size_t i = 0; i < direct.texts.size(); ++i) EXPECT_EQ(direct.texts[i].line, replayed.texts[i].line);
}

TEST(DrawList, TheIdleBoardStaysUnchangedUntilTheDieIsThrown) {
    test::Driver d(5);
    d.start();
    d.frames(90);  // the turn banner has come and gone
    test::RecordingCanvas measure;
    DrawList list(measure);
    ShownFrame shown(measure);
    d.game->draw(list);
    shown.changed(list);
    // The waiting die beats gently and nothing else moves: one beat later the frame is
    // the same again.
    d.frames(BoardLook::kPulseFrames);
    list.clear();
    d.game->draw(list);
    EXPECT_FALSE(shown.changed(list)) << "nothing but the die's beat moves on an idle board";
    d.tap("dobbelsteen");
    d.frames(1);
    list.clear();
    d.game->draw(list);
    EXPECT_TRUE(shown.changed(list));
}

// The backdrop goes on beyond the 16:9 frame, for a window wider or taller than that:
// right after it, a copy of it mirrored at each of the frame's four edges, each dimmed
// by a shade; the frame's own drawing follows as ever. The board design in front of the
// backdrop is not copied.
TEST(DrawList, TheBackdropGoesOnMirroredBeyondEachEdgeOfTheFrame) {
    test::Driver d(3);
    d.start();
    d.frames(1);
    test::RecordingCanvas measure;
    DrawList list(measure);
    d.game->draw(list);
    const auto& r = list.records();
    const auto& images = AssetManifest::builtIn().all();
    auto name = [&](const DrawRecord& rec) { return images[static_cast<std::size_t>(rec.image)].name; };
    ASSERT_GE(r.size(), 10u);
    const std::string backdrop = d.world().background(0).image;
    ASSERT_FALSE(backdrop.empty());
    EXPECT_EQ(name(r[0]), backdrop);
    const struct {
        double x, y, sx, sy;
    } sides[] = {{-1920, 0, -1, 1}, {1920, 0, -1, 1}, {0, -1080, 1, -1}, {0, 1080, 1, -1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const DrawRecord& copy = r[1 + 2 * i];
        const DrawRecord& shade = r[2 + 2 * i];
        EXPECT_EQ(name(copy), backdrop) << i;
        EXPECT_EQ(copy.x, sides[i].x) << i;
        EXPECT_EQ(copy.y, sides[i].y) << i;
        EXPECT_EQ(copy.scaleX, sides[i].sx) << i;
        EXPECT_EQ(copy.scaleY, sides[i].sy) << i;
        EXPECT_EQ(name(shade), Game::kBeyondShadeImage) << i;
        EXPECT_EQ(shade.x, sides[i].x) << i;
        EXPECT_EQ(shade.y, sides[i].y) << i;
        const ImageInfo* shadeInfo = AssetManifest::builtIn().find(Game::kBeyondShadeImage);
        ASSERT_NE(shadeInfo, nullptr);
        EXPECT_EQ(shadeInfo->width * shade.scaleX, 1920) << i << ": the shade covers the frame's width beside it";
        EXPECT_EQ(shadeInfo->height * shade.scaleY, 1080) << i;
        EXPECT_GT(shade.alpha, 0) << i;
        EXPECT_LT(shade.alpha, 0.5) << i << ": a little darker, still the same picture";
    }
    EXPECT_EQ(name(r[9]), d.world().background(1).image) << "the board design, once, in the frame";
    EXPECT_EQ(r[9].scaleX, 1);
}

TEST(FontRoles, EveryRoleHasAFileAndASize) {
    for (int r = 0; r < kFontRoleCount; ++r) {
        const FontRoleEntry& e = fontRoleEntry(static_cast<FontRole>(r));
        EXPECT_EQ(static_cast<int>(e.role), r);
        EXPECT_NE(std::string(e.file), "");
        EXPECT_NE(std::string(e.family), "");
        EXPECT_GT(e.size, 0);
    }
    // What the players read is at least 48 layout pixels: 18 CSS pixels on a phone 412
    // CSS pixels tall held sideways. Only the seat number on a cap is smaller.
    for (FontRole role : {FontRole::screenTitle, FontRole::label, FontRole::button, FontRole::smallButton,
                          FontRole::message, FontRole::panelTitle, FontRole::panelText, FontRole::playerName,
                          FontRole::coinCount, FontRole::note})
        EXPECT_GE(fontRoleEntry(role).size, 48) << static_cast<int>(role);
}

// The desktop opens the fonts of the built-in table, the browser build ships the files of
// assets/fonts.json: the table is that file's, roles and fallback faces alike.
TEST(FontRoles, TheTableIsTheDataFileTheBrowserBuildShips) {
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/assets/fonts.json");
    const auto table = nlohmann::json::parse(in);
    std::multiset<std::pair<std::string, double>> fromFile, built;
    for (const auto& [name, role] : table.at("roles").items())
        fromFile.insert({table.at("faces").at(role.at("face").get<std::string>()).at("file").get<std::string>(),
                         role.at("size").get<double>()});
    for (int r = 0; r < kFontRoleCount; ++r) {
        const FontRoleEntry& e = fontRoleEntry(static_cast<FontRole>(r));
        built.insert({e.file, e.size});
    }
    EXPECT_EQ(built, fromFile);
    std::set<std::string> fallbacksFromFile, fallbacksBuilt;
    for (const auto& [name, face] : table.at("fallbacks").items())
        fallbacksFromFile.insert(face.at("file").get<std::string>());
    for (int f = 1; f < kFaceCount; ++f) fallbacksBuilt.insert(fallbackFace(static_cast<Face>(f)).file);
    EXPECT_EQ(fallbacksBuilt, fallbacksFromFile);
}

TEST(Storage, AWriteIsSafeAtOnceOnDiskAndLaterWhereTheFrontEndSaysSo) {
    test::TempDir dir;
    Storage disk(dir.str());
    std::string error;
    const int t = disk.write("pauze.dat", "one", error);
    ASSERT_NE(t, 0) << error;
    EXPECT_EQ(disk.outcome(t), Persistence::persisted);
    EXPECT_EQ(dir.read("pauze.dat"), "one");

    std::vector<std::pair<int, std::string>> told;
    Storage browser(dir.str(), [&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
    const int a = browser.write("pauze.dat", "two", error);
    const int b = browser.replaced("data.ini");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(a, std::string("pauze.dat")));
    EXPECT_EQ(told[1], std::make_pair(b, std::string("data.ini")));
    EXPECT_EQ(browser.outcome(a), Persistence::pending);
    EXPECT_EQ(browser.pendingCount(), 2);
    browser.settle(b, false);
    browser.settle(a, true);
    browser.settle(a, false);  // a second answer changes nothing
    EXPECT_EQ(browser.outcome(a), Persistence::persisted);
    EXPECT_EQ(browser.outcome(b), Persistence::failed);
    EXPECT_EQ(browser.outcome(9999), Persistence::failed) << "an unknown ticket is never called safe";

    // A write that fails here and now gives no ticket and tells nobody.
    Storage missing(dir.file("no-such-folder"), [&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
    EXPECT_EQ(missing.write("pauze.dat", "three", error), 0);
    EXPECT_EQ(told.size(), 2u);
}

TEST(Storage, PendingTicketsAreKeptWhileOldAnswersAreForgotten) {
    test::TempDir dir;
    Storage s(dir.str(), [](int, const std::string&) {});
    const int first = s.replaced("pauze.dat");
    std::vector<int> later;
    for (int i = 0; i < 200; ++i) {
        later.push_back(s.replaced("data.ini"));
        s.settle(later.back(), true);
    }
    EXPECT_EQ(s.outcome(first), Persistence::pending);
    EXPECT_EQ(s.outcome(later.back()), Persistence::persisted);
    s.settle(first, true);
    EXPECT_EQ(s.outcome(first), Persistence::persisted);
}

TEST(Storage, TheStartUpHandsOnTheSettingsFileOnlyWhenItWroteIt) {
    test::TempDir dir;
    std::vector<std::string> told;
    Storage s(dir.str(), [&](int, const std::string& file) { told.push_back(file); });
    SharedState state;
    variables(state, dir.str(), &s);
    EXPECT_EQ(told, std::vector<std::string>{"data.ini"}) << "the defaults of a fresh folder were written";
    variables(state, dir.str(), &s);
    EXPECT_EQ(told.size(), 1u) << "a complete file is read, not written";

    // The game's own start-up goes through the front end's hook.
    test::TempDir fresh;
    std::vector<std::string> seen;
    Services services;
    services.dataDir = fresh.str();
    services.persist = [&](int, const std::string& file) { seen.push_back(file); };
    Game game(services);
    game.world.start();
    EXPECT_EQ(seen, std::vector<std::string>{"data.ini"});
    EXPECT_EQ(game.world.storage().pendingCount(), 1);
}

}  // namespace
}  // namespace tk
