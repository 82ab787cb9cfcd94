// The saved game: a snapshot taken anywhere on the board comes back exactly and plays
// on identically; a damaged, truncated or foreign file is refused whole and changes
// nothing; the pause menu's ways back, and what a file that cannot be written does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "board/die.h"
#include "child_process.h"
#include "counted_memory.h"
#include "driver.h"
#include "cards/open_card.h"
#include "game/script_player.h"
#include "engine/json_archive.h"
#include "storage/atomic_file.h"
#include "screens/menu_screen.h"
#include "screens/pause_menu.h"
#include "state/screen_names.h"
#include "state/saved_game_lease.h"
#include "state/settings_file.h"
#include "state/snapshot.h"

namespace tk {
namespace {

using test::Driver;

// The dump without the frame counter, which counts the program's frames, not the game's.
nlohmann::json gameDump(Driver& d) {
    auto j = nlohmann::json::parse(dumpGame(*d.game));
    j.erase("frame");
    return j;
}

// The first few differences between two dumps, short enough to read.
std::string firstDifferences(const nlohmann::json& a, const nlohmann::json& b) {
    const auto patch = nlohmann::json::diff(a, b);
    std::string out;
    for (std::size_t i = 0; i < patch.size() && i < 4; ++i) out += patch[i]["path"].get<std::string>() + " ";
    return out;
}

#define EXPECT_SAME_GAME(a, b, what)                                                    \
    do {                                                                               \
        const auto ja = gameDump(a), jb = gameDump(b);                                 \
        EXPECT_TRUE(ja == jb) << what << ": " << firstDifferences(ja, jb);             \
    } while (0)

// A player that taps whatever the screen offers, the same way for the same state.
FrameInput botInput(Driver& d, int frame) {
    FrameInput in;
    World& w = d.world();
    auto tapOn = [&](const char* kind) {
        Element* e = w.firstOfKind(kind);
        if (!e || !e->visible) return false;
        const Point p = centreOf(e->shape());
        in.pointer.push_back({frame % 2 == 0 ? PointerEvent::Type::press : PointerEvent::Type::release, p.x, p.y});
        return true;
    };
    // The banner greets the first turn undisturbed; then a press and a release, and a
    // pause, over and over.
    if (frame < 12 || frame % 8 >= 2) return in;
    for (const char* kind : {"opdrachtvoltooid", "opdrachtverknald", "gotominigame", "terugnaargame", "start_knop",
                             "start_knop2", "beer2"})
        if (frame % 16 < 8 || std::string(kind) != "opdrachtvoltooid")
            if (tapOn(kind)) return in;
    if (w.screenName() == screens::kWalkTheLine) {
        in.pointer.push_back({frame % 2 == 0 ? PointerEvent::Type::press : PointerEvent::Type::release, 40, 1040});
        return in;
    }
    tapOn("dobbelsteen");
    return in;
}

void playBot(Driver& d, int from, int frames) {
    for (int f = from; f < from + frames; ++f) d.game->frame(botInput(d, f));
}

// A snapshot taken in the middle of a bot's game, restored into a second game that has
// had nothing in common with the first.
TEST(Snapshot, ARestoredGameIsTheSameGameAndPlaysOnIdentically) {
    int cardsSeen = 0, turnsPending = 0, bannersSeen = 0;
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        for (int at : {9, 17, 130, 298}) {
            Driver a(seed);
            a.start();
            playBot(a, 0, at);
            if (a.world().screenName() != screens::kBoard) continue;
            // One of the moments has a card open for sure.
            if (at == 130 && !a.world().firstOfKind("drink_kaart")) openCardPanel(a.world(), CardPanelKind::drink);
            cardsSeen += !a.world().ofKind("opdrachten_kaart").empty() || !a.world().ofKind("vragen_kaart").empty() ||
                         !a.world().ofKind("drink_kaart").empty() || !a.world().ofKind("minigame_kaart").empty();
            turnsPending += a.first<Die>()->timerLeft(Die::kTurnTimer) > 0;
            bannersSeen += a.world().firstOfKind("beurt_banner") != nullptr;
            const std::string text = snapshotText(a.world());

            Driver b(seed * 1000 + 7);
            b.start();
            playBot(b, 0, 19);  // its finger is off the screen again
            std::string error;
            auto loaded = readSnapshot(text, b.world(), error);
            ASSERT_TRUE(loaded) << error;
            installGame(b.world(), std::move(*loaded));
            // Both play the same frames from here.
            for (int f = at; f < at + 90; ++f) {
                const FrameInput in = botInput(a, f);
                a.game->frame(in);
                b.game->frame(in);
                if (f % 30 == 0 || f == at)
                    EXPECT_SAME_GAME(a, b, "seed " << seed << " at " << at << " frame " << f);
            }
        }
    }
    EXPECT_GT(cardsSeen, 0) << "some snapshots hold an open card";
    EXPECT_GT(turnsPending, 0) << "some hold a turn about to pass";
    EXPECT_GT(bannersSeen, 0) << "some hold the turn banner";
}

// Everything that is not a whole, sound snapshot of a version this program reads.
TEST(Snapshot, DamagedFilesAreRefusedWhole) {
    Driver d(3);
    d.start();
    playBot(d, 0, 50);
    const std::string good = snapshotText(d.world());
    std::string error;
    ASSERT_TRUE(readSnapshot(good, d.world(), error)) << error;

    auto refused = [&](const std::string& text) {
        std::string why;
        return !readSnapshot(text, d.world(), why) && !why.empty();
    };
    // Cut short anywhere: at every length of the first kilobytes, then at every 97th
    // byte and at structural marks all the way.
    for (std::size_t n = 0; n < good.size(); n += n < 1500 ? 1 : 97)
        ASSERT_TRUE(refused(good.substr(0, n))) << "cut at " << n;
    std::size_t marks = 0;
    for (std::size_t n = 0; n < good.size(); ++n)
        if (std::string_view("{}[],:").find(good[n]) != std::string_view::npos && ++marks % 31 == 0) {
            ASSERT_TRUE(refused(good.substr(0, n))) << "cut at " << n;
        }
    // Single bytes changed: refused, or taken as a sound game; never a crash.
    for (std::size_t n = 0; n < good.size(); n += 131) {
        std::string flipped = good;
        flipped[n] = static_cast<char>(flipped[n] ^ 0x5a);
        std::string why;
        if (auto g = readSnapshot(flipped, d.world(), why)) {
            EXPECT_TRUE(g->board != nullptr);
        }
    }

    const nlohmann::json doc = nlohmann::json::parse(good);
    auto edited = [&](auto change) {
        nlohmann::json j = doc;
        change(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a newer version", edited([](nlohmann::json& j) { j["version"] = kSnapshotVersion + 1; })},
        {"version 0", edited([](nlohmann::json& j) { j["version"] = 0; })},
        {"another format", edited([](nlohmann::json& j) { j["format"] = "something else"; })},
        {"another screen", edited([](nlohmann::json& j) { j["screen"] = "menu"; })},
        {"an unknown kind", edited([](nlohmann::json& j) { j["elements"][0]["kind"] = "dragon"; })},
        {"an unknown image", edited([](nlohmann::json& j) { j["elements"][0]["image"] = "../../etc/passwd"; })},
        {"a frame that is not a number", edited([](nlohmann::json& j) { j["elements"][3]["frame"] = "nan"; })},
        {"a position far away", edited([](nlohmann::json& j) { j["elements"][3]["x"] = 1e300; })},
        {"a timer out of range", edited([](nlohmann::json& j) { j["elements"][3]["timer0"] = -5; })},
        {"a field missing", edited([](nlohmann::json& j) { j["state"].erase("beurt"); })},
        {"an own field missing", edited([](nlohmann::json& j) { j["elements"][1]["fields"] = nlohmann::json::object(); })},
        {"an identifier twice", edited([](nlohmann::json& j) { j["elements"][1]["id"] = j["elements"][2]["id"]; })},
        {"an identifier not yet handed out", edited([](nlohmann::json& j) { j["elements"][1]["id"] = j["nextId"]; })},
        {"the random source stuck at zero", edited([](nlohmann::json& j) { j["random"] = {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000"}; })},
        {"random words that are not hex", edited([](nlohmann::json& j) { j["random"][0] = "zzzzzzzzzzzzzzzz"; })},
        {"one background layer", edited([](nlohmann::json& j) { j["backgrounds"].erase(1); })},
        {"no backgrounds", edited([](nlohmann::json& j) { j.erase("backgrounds"); })},
        {"nested deeply", std::string(100000, '[') + std::string(100000, ']')},
        {"10 MB of junk", std::string(10 << 20, 'x')},
        {"not JSON at all", "pauze"},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_TRUE(refused(c.text)) << c.name;

    // A hand-edited settings file can bring any value into the shared state: a game
    // that holds them saves and restores like any other.
    d.state().aantalspelers = 9;
    d.state().taal = 3;
    d.state().bordsp = NAN;
    d.state().coins[2] = INFINITY;
    const std::string odd = snapshotText(d.world());
    auto back = readSnapshot(odd, d.world(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->state.aantalspelers, 9);
    EXPECT_TRUE(std::isnan(back->state.bordsp));
    EXPECT_TRUE(std::isinf(back->state.coins[2]));
}

// Every version of the file ever written reads on: a question card open and a name
// with a diacritic come back whole and play on.
TEST(Snapshot, FilesOfEveryVersionStillLoad) {
    for (int version = 1; version <= kSnapshotVersion; ++version) {
        std::ifstream in(std::string(TK_SOURCE_DIR) + "/tests/data/snapshot_v" + std::to_string(version) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        Driver d(1);
        d.start();
        std::string error;
        auto game = readSnapshot(text.str(), d.world(), error);
        ASSERT_TRUE(game) << "version " << version << ": " << error;
        EXPECT_EQ(game->state.player[2], "Zo\u00eb");
        // The tallies came with version 3; an older file has none.
        EXPECT_EQ(game->state.tally.seats[2].sips, version >= 3 ? 2 : 0) << "version " << version;
        // The order of the cards and the count of turns came with version 4; an older
        // file deals afresh.
        EXPECT_EQ(game->state.draws.kinds[1].left.size(), version >= 4 ? 9u : 0u) << "version " << version;
        EXPECT_EQ(game->state.beurten, version >= 4 ? 7 : 0) << "version " << version;
        EXPECT_EQ(game->state.waterrondes, 0) << "version " << version;
        // The minigames for the whole table came with version 5: their counts and each
        // seat's result waiting to be booked.
        EXPECT_EQ(game->state.tally.seats[2].perfectPours, version >= 5 ? 1 : 0) << "version " << version;
        EXPECT_EQ(game->state.tally.seats[2].played[3], version >= 5 ? 1 : 0) << "version " << version;
        EXPECT_EQ(game->state.tally.seats[2].bombRun, version >= 5 ? 1 : 0) << "version " << version;
        for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(game->state.uitslag[seat], 0) << "version " << version;
        installGame(d.world(), std::move(*game));
        d.frames(1);
        ASSERT_EQ(d.world().screenName(), screens::kBoard);
        // Version 2 saved the die's guard one frame after the throw; older files bring
        // none, and the die is unguarded.
        EXPECT_EQ(d.first<Die>()->guard, version == 1 ? 0 : 8) << "version " << version;
        EXPECT_NE(d.world().firstOfKind("vragen_kaart"), nullptr) << "the card is still open";
        // The undo button after an outcome came with version 7, holding its moment.
        EXPECT_EQ(d.world().firstOfKind("ongedaan") != nullptr, version >= 7) << "version " << version;
        EXPECT_EQ(d.first<Die>()->vast, 1);
        d.tap("opdrachtvoltooid");
        d.frames(30);
        EXPECT_EQ(d.first<Die>()->vast, 0) << "the game goes on";
        ASSERT_TRUE(readSnapshot(snapshotText(d.world()), d.world(), error)) << error;
    }
}

// The back key and the menu button both write the snapshot and open the pause menu;
// Back and the back key there bring the board back as it was, and a turn about to pass
// passes once, when its timer runs out.
TEST(PauseMenu, LeavingAndComingBackKeepsTheGame) {
    for (bool byKey : {true, false}) {
        Driver d(4);
        d.start();
        d.clearRing();
        d.tap("dobbelsteen");  // the turn passes in five frames
        if (byKey) d.key(Key::back);
        else d.tap("menu_ingame");
        ASSERT_EQ(d.world().screenName(), screens::kPause);
        ASSERT_TRUE(std::filesystem::exists(d.dir.file("pauze.dat")));
        Screen* resting = d.world().keptScreen(screens::kBoard);
        ASSERT_NE(resting, nullptr);
        int left = 0;
        for (auto& e : resting->elements)
            if (e->kind == Die::kKind) left = e->timerLeft(Die::kTurnTimer);
        ASSERT_GT(left, 0) << "paused within the five frames";
        const double thrower = d.state().beurt;
        d.frames(40);  // the pause menu can stay open as long as it likes
        if (byKey) d.key(Key::back);
        else d.tap("terug_knop");
        ASSERT_EQ(d.world().screenName(), screens::kBoard);
        EXPECT_EQ(d.first<Die>()->timerLeft(Die::kTurnTimer), left) << "the timer rested while paused";
        EXPECT_EQ(d.state().beurt, thrower);
        d.frames(left);
        const double next = d.state().beurt;
        EXPECT_NE(next, thrower) << "the turn passed";
        d.frames(10);
        EXPECT_EQ(d.state().beurt, next) << "and only once";
    }
}

// Pausing with a card open brings back the same card with its buttons and the die locked.
TEST(PauseMenu, ACardOpenWhenPausedIsOpenAfterwards) {
    Driver d(6);
    d.start();
    d.clearRing();
    openCardPanel(d.world(), CardPanelKind::question);
    d.frames(1);
    const auto* card = d.world().firstOfKind("vragen_kaart");
    ASSERT_NE(card, nullptr);
    nlohmann::json cardBefore;
    {
        JsonWriter w(cardBefore);
        const_cast<Element*>(card)->fields(w);
    }
    d.key(Key::back);
    d.key(Key::back);
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    const auto* again = d.world().firstOfKind("vragen_kaart");
    ASSERT_NE(again, nullptr);
    nlohmann::json cardAfter;
    JsonWriter w(cardAfter);
    const_cast<Element*>(again)->fields(w);
    EXPECT_EQ(cardAfter, cardBefore) << "the same text for the same player";
    EXPECT_NE(d.world().firstOfKind("opdrachtvoltooid"), nullptr);
    EXPECT_EQ(d.first<Die>()->vast, 1);
    d.tap("dobbelsteen");
    EXPECT_EQ(d.first<Die>()->Roll, 0) << "the die stays locked";
}

// Where a write is safe only once the front end says so (a browser), Save waits for the
// snapshot's answer a few frames later, then for the flag's: a write still in progress
// has not failed. Kept, the game is saved; lost, Save says it failed.
TEST(PauseMenu, SaveWaitsForWritesThatSettleLater) {
    for (const bool kept : {true, false}) {
        std::vector<std::pair<int, std::string>> told;
        Driver d(2, "", [&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
        d.start();
        d.key(Key::back);
        ASSERT_EQ(d.world().screenName(), screens::kPause);
        ASSERT_FALSE(told.empty());
        ASSERT_EQ(told.back().second, "pauze.dat");
        const int snapshot = told.back().first;
        d.tap("save_game");
        d.frames(4);
        auto* save = d.first<SaveButton>();
        EXPECT_EQ(save->wacht, 1) << "waiting for the snapshot";
        EXPECT_EQ(save->mislukt, 0) << "a write in progress has not failed";
        EXPECT_EQ(save->tekst, 0);
        EXPECT_EQ(d.dir.read("data.ini").find("pauze = 1"), std::string::npos);
        d.world().storage().settle(snapshot, kept);
        d.frames(1);
        if (!kept) {
            EXPECT_EQ(save->wacht, 0);
            EXPECT_EQ(save->mislukt, 1);
            EXPECT_EQ(save->tekst, 0);
            d.frames(31);
            EXPECT_EQ(d.world().screenName(), screens::kPause);
            continue;
        }
        EXPECT_EQ(save->wacht, 2) << "waiting for the flag";
        ASSERT_EQ(told.back().second, "data.ini");
        const int flag = told.back().first;
        d.frames(3);
        EXPECT_EQ(save->mislukt, 0) << "the flag's write in progress has not failed";
        EXPECT_EQ(save->tekst, 0);
        d.world().storage().settle(flag, true);
        d.frames(1);
        EXPECT_EQ(save->wacht, 0);
        EXPECT_EQ(save->tekst, 1);
        EXPECT_EQ(save->mislukt, 0);
        EXPECT_NE(d.dir.read("data.ini").find("pauze = 1"), std::string::npos);
        d.frames(31);
        EXPECT_EQ(d.world().screenName(), screens::kMenu);
    }
}

// A snapshot that cannot be written, whichever step of the write fails: the pause menu
// still opens, pauze.dat is the old whole file (the one kept as the turn passed), Save
// says it failed and leaves the flag as it was, and Back returns to the board as it
// rests in memory.
TEST(PauseMenu, ASnapshotThatCannotBeWrittenLosesNothing) {
    for (WriteStep broken : {WriteStep::create, WriteStep::write, WriteStep::sync, WriteStep::rename}) {
        Driver d(2);
        d.start();
        d.clearRing();
        d.key(Key::back);  // a first pause leaves a whole snapshot on disk
        d.key(Key::back);
        d.tap("dobbelsteen");
        d.frames(6);  // the turn passes and the game is kept
        const std::string old = d.dir.read("pauze.dat");
        const bool flagBefore = d.dir.read("data.ini").find("pauze = 1") != std::string::npos;
        d.frames(2);
        const auto before = gameDump(d);
        int writes = 0;
        {
            // Only the snapshot's write fails; the settings file could still be written.
            WriteFaultScope fault([&](WriteStep step) {
                if (step == WriteStep::create) ++writes;
                return writes == 1 && step == broken;
            });
            d.key(Key::back);
            ASSERT_EQ(d.world().screenName(), screens::kPause);
            EXPECT_EQ(d.dir.read("pauze.dat"), old) << "the old file byte for byte";
            d.tap("save_game");
        }
        auto* save = d.first<SaveButton>();
        EXPECT_EQ(save->mislukt, 1);
        EXPECT_EQ(save->tekst, 0);
        d.frames(40);
        EXPECT_EQ(d.world().screenName(), screens::kPause) << "no way to the main menu started";
        EXPECT_EQ(d.dir.read("data.ini").find("pauze = 1") != std::string::npos, flagBefore) << "the flag stays as it was";
        d.tap("terug_knop");
        ASSERT_EQ(d.world().screenName(), screens::kBoard);
        EXPECT_EQ(gameDump(d)["state"], before["state"]);
        EXPECT_EQ(d.dir.read("pauze.dat"), old);
    }
}

// Save on a front end that keeps its files a little later (a browser): "saved" only once
// the snapshot and then the flag are answered as kept, and the main menu 30 frames after
// the flag's answer. A write refused, or not answered within 5 s, shows the failure,
// puts the flag in the file back as it was and stays on the pause menu.
TEST(PauseMenu, SaveSaysSavedOnlyOnceTheSnapshotAndTheFlagAreKept) {
    enum class Answer { kept, refused, never };
    struct Case {
        const char* what;
        Answer snapshot, flag;
    };
    const Case cases[] = {
        {"both kept", Answer::kept, Answer::kept},
        {"the snapshot refused", Answer::refused, Answer::kept},
        {"the snapshot never answered", Answer::never, Answer::kept},
        {"the flag refused", Answer::kept, Answer::refused},
        {"the flag never answered", Answer::kept, Answer::never},
    };
    for (const auto& c : cases) {
        Driver d(3);
        std::vector<std::pair<int, std::string>> told;
        d.persistLater([&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
        d.start();
        auto answer = [&](const std::string& file, Answer a) {
            ASSERT_FALSE(told.empty()) << c.what;
            ASSERT_EQ(told.back().second, file) << c.what;
            if (a != Answer::never) d.world().storage().settle(told.back().first, a == Answer::kept);
        };
        answer("data.ini", Answer::kept);  // the start-up's defaults
        d.key(Key::back);
        ASSERT_EQ(d.world().screenName(), screens::kPause);
        d.tap("save_game");
        auto* save = d.first<SaveButton>();
        d.frames(20);
        EXPECT_EQ(save->tekst + save->mislukt, 0) << c.what << ": nothing is said before the snapshot's answer";
        answer("pauze.dat", c.snapshot);
        d.frames(1);
        if (c.snapshot == Answer::kept) {
            EXPECT_EQ(save->tekst + save->mislukt, 0) << c.what << ": nothing is said before the flag's answer";
            d.frames(20);
            answer("data.ini", c.flag);
            d.frames(1);
        }
        const bool saved = c.snapshot == Answer::kept && c.flag == Answer::kept;
        if (c.snapshot == Answer::never || (c.snapshot == Answer::kept && c.flag == Answer::never)) {
            // Frames waited for the write that does not answer, counted from the release
            // or from the flag's write.
            const int waited = c.snapshot == Answer::never ? 22 : 21;
            d.frames(SaveButton::kKeepWait - 1 - waited);
            EXPECT_EQ(save->mislukt, 0) << c.what << ": still waiting within the 5 s";
            d.frames(1);
        }
        EXPECT_EQ(save->tekst, saved ? 1 : 0) << c.what;
        EXPECT_EQ(save->mislukt, saved ? 0 : 1) << c.what;
        if (saved) {
            d.frames(29);
            EXPECT_EQ(d.world().screenName(), screens::kPause) << c.what;
            d.frames(1);
            EXPECT_EQ(d.world().screenName(), screens::kMenu) << c.what << ": 30 frames after the flag was kept";
        } else {
            EXPECT_EQ(d.dir.read("data.ini").find("pauze = 1"), std::string::npos) << c.what << ": the flag as it was";
            d.frames(40);
            EXPECT_EQ(d.world().screenName(), screens::kPause) << c.what;
        }
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The life of a saved game, step by step, from the main menu, with the program closed
// and started again on the way; at each step the flag in "data.ini", the file on disk
// and what the main menu offers. The running game is kept as the turn passes, so a
// game is offered to continue without Save; Menu + Stop and a win drop it.
TEST(SavedGame, TheStateTableFromPauseToContinue) {
    auto d = std::make_unique<Driver>(9);
    bool started = false;
    auto startProgram = [&] {
        if (started) d->restartProgram(screens::kMenu);
        else d->start(screens::kMenu);
        started = true;
        d->frames(1);
    };
    auto keep = [] {};  // closing the program stores nothing more
    auto flag = [&] {
        const std::string ini = d->dir.read("data.ini");
        return ini.find("pauze = 1") != std::string::npos ? 1 : 0;
    };
    auto offers = [&] {
        return d->world().firstOfKind("doorgaan") ? std::string("continue")
               : d->world().firstOfKind("speel_spel") ? std::string("new game")
                                                        : std::string("nothing");
    };
    auto newGame = [&] {
        d->tap("speel_spel");
        d->tap("start");
        ASSERT_EQ(d->world().screenName(), screens::kBoard);
        d->frames(3);
    };

    // No saved game: a new game.
    startProgram();
    EXPECT_EQ(offers(), "new game");
    EXPECT_EQ(flag(), 0);
    newGame();
    d->tap("dobbelsteen");
    d->frames(6);

    // The turn has passed: the game is kept. Paused and closed without Save, the next
    // start offers continue.
    EXPECT_EQ(flag(), 1);
    d->key(Key::back);
    ASSERT_EQ(d->world().screenName(), screens::kPause);
    EXPECT_TRUE(std::filesystem::exists(d->dir.file("pauze.dat")));
    keep();
    startProgram();
    EXPECT_EQ(offers(), "continue") << "the game kept at the turn";

    // A new game over the kept one, then Stop from the pause menu: the kept game is
    // dropped and the next start offers a new game; the snapshot is a leftover.
    d->tap("nieuw_spel");
    d->tap("bevestig_ja");
    d->tap("start");
    ASSERT_EQ(d->world().screenName(), screens::kBoard);
    d->frames(3);
    EXPECT_EQ(flag(), 0) << "a new game drops the kept one";
    d->tap("dobbelsteen");
    d->frames(6);
    EXPECT_EQ(flag(), 1);
    d->key(Key::back);
    d->tap("menu_knop");
    d->tap("bevestig_ja");
    ASSERT_EQ(d->world().screenName(), screens::kMenu);
    EXPECT_EQ(flag(), 0) << "Stop drops it";
    EXPECT_EQ(offers(), "new game");
    keep();
    startProgram();
    EXPECT_EQ(offers(), "new game") << "a leftover snapshot is not offered";

    // Paused, then Save: the flag is 1 at once, the main menu 30 frames after the last
    // release offers continue.
    newGame();
    d->tap("dobbelsteen");
    d->frames(6);
    const double turnWhenSaved = d->state().beurt;
    const double glassWhenSaved = d->state().glas[1];
    d->key(Key::back);
    d->tap("save_game");
    EXPECT_EQ(flag(), 1);
    d->frames(10);
    d->tap("save_game");  // a second release starts the 30 frames again
    d->frames(29);
    EXPECT_EQ(d->world().screenName(), screens::kPause);
    d->frames(1);
    EXPECT_EQ(d->world().screenName(), screens::kMenu);
    EXPECT_EQ(offers(), "continue");

    // Saved, closed and started again: still saved. The language is changed meanwhile.
    keep();
    startProgram();
    EXPECT_EQ(offers(), "continue");
    d->tap("opties");
    d->press("engels");
    d->frames(1);
    d->tap("terugnaarmenu");
    ASSERT_EQ(d->state().text(TextKey::newgame), "NEW GAME");

    // Continue: the flag is 0, the board comes back as saved, in the language stored
    // now (the one chosen since the save); the file stays on disk and is not offered
    // again.
    d->tap("doorgaan");
    ASSERT_EQ(d->world().screenName(), screens::kBoard);
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(d->state().beurt, turnWhenSaved);
    EXPECT_EQ(d->state().glas[1], glassWhenSaved);
    EXPECT_EQ(d->state().text(TextKey::in_opslaan), "SAVE GAME") << "the texts of the language in force";
    EXPECT_TRUE(std::filesystem::exists(d->dir.file("pauze.dat")));

    // Save, then Back within the 30 frames: the game goes on and the flag stays 1; the
    // next start offers continue.
    d->key(Key::back);
    d->tap("save_game");
    d->frames(5);
    d->tap("terug_knop");
    ASSERT_EQ(d->world().screenName(), screens::kBoard);
    d->frames(40);
    EXPECT_EQ(d->world().screenName(), screens::kBoard) << "the Save's timer went with its screen";
    EXPECT_EQ(flag(), 1);
    keep();
    startProgram();
    EXPECT_EQ(offers(), "continue");
    EXPECT_EQ(d->state().text(TextKey::newgame), "NEW GAME") << "the stored language is back";

    // A damaged snapshot: continue clears the flag, loads nothing, says so and stays,
    // offering new game at once; the file is left as it is.
    d->dir.write("pauze.dat", "{\"format\": \"tapkeizer-snapshot\", \"version\": 1");
    d->tap("doorgaan");
    EXPECT_EQ(d->world().screenName(), screens::kMenu);
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(offers(), "new game");
    ASSERT_NE(d->first<NewGameButton>(), nullptr);
    EXPECT_EQ(d->first<NewGameButton>()->mislukt, 1);
    EXPECT_EQ(d->dir.read("pauze.dat"), "{\"format\": \"tapkeizer-snapshot\", \"version\": 1");
    d->world().fullRestart();
    d->frames(1);
    EXPECT_EQ(offers(), "new game");
}

// Program A saves its game; program B, open on the same data folder, plays a game of its
// own, pauses it and presses Save. B says once that it does not keep its game and writes
// neither the snapshot nor the flag, and A's saved game comes back exactly.
TEST(SavedGame, OneProgramOwnsTheSavedGameAnotherPlaysOnWithoutTouchingIt) {
    Driver a(9);
    a.start(screens::kMenu);
    a.frames(1);
    a.tap("speel_spel");
    a.tap("start");
    for (int t = 0; t < 3; ++t) {
        a.tap("dobbelsteen");
        a.frames(8);
    }
    const auto saved = gameDump(a)["state"];
    a.key(Key::back);
    a.tap("save_game");
    a.frames(31);
    ASSERT_EQ(a.world().screenName(), screens::kMenu);
    const std::string snapshot = a.dir.read("pauze.dat"), settings = a.dir.read("data.ini");
    ASSERT_NE(settings.find("pauze = 1"), std::string::npos);

    const test::ChildEnd b = test::runInChild([&] {
        Driver other(4);
        other.shareFolder(a.dir.str());
        other.start(screens::kBoard);
        other.frames(2);
        bool ok = notKeepingSaid(other.world());  // said at the game's start
        other.tap("dobbelsteen");
        other.frames(8);
        const double coins = other.state().coins[1], turn = other.state().beurt;
        other.key(Key::back);
        ok = ok && other.world().screenName() == screens::kPause;
        other.tap("save_game");
        other.frames(40);
        ok = ok && other.world().screenName() == screens::kPause && other.first<SaveButton>()->mislukt == 1;
        other.tap("terug_knop");
        // B's own game goes on from its kept board.
        ok = ok && other.world().screenName() == screens::kBoard && other.state().coins[1] == coins &&
             other.state().beurt == turn;
        ok = ok && !ownsSavedGame(other.world()) && !sayNotKeepingOnce(other.world());
        return ok;
    });
    EXPECT_TRUE(b.exited && b.code == 0) << "B played on and said once that it keeps nothing";
    EXPECT_EQ(a.dir.read("pauze.dat"), snapshot) << "B's pause wrote over A's saved game";
    EXPECT_EQ(a.dir.read("data.ini"), settings);

    a.tap("doorgaan");
    ASSERT_EQ(a.world().screenName(), screens::kBoard);
    EXPECT_TRUE(gameDump(a)["state"] == saved) << firstDifferences(gameDump(a)["state"], saved);
    EXPECT_FALSE(notKeepingSaid(a.world()));
}

// The lease of a program that still runs holds; one of a program that ended lapses, and
// the next game started takes it over; one of another boot, or a file that is no lease,
// is no lease.
TEST(SavedGameLease, AHolderThatEndedOrAnotherBootHoldsNothing) {
    test::TempDir dir;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const pid_t holder = test::startChild([&] {
        ::close(gate[1]);
        const bool took = takeSavedGameLease(dir.str());
        char c;
        (void)!::read(gate[0], &c, 1);  // holds it until the parent closes the gate
        return took;
    });
    ::close(gate[0]);
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.file(kLeaseFileName)); ++i) ::usleep(10000);
    EXPECT_FALSE(takeSavedGameLease(dir.str())) << "taken while its holder runs";
    ::close(gate[1]);
    ASSERT_EQ(test::waitForChild(holder).code, 0);
    EXPECT_TRUE(takeSavedGameLease(dir.str())) << "the holder ended: its lease lapsed";
    releaseSavedGameLease(dir.str());
    EXPECT_FALSE(std::filesystem::exists(dir.file(kLeaseFileName)));

    const std::string text = "tapkeizer-lease 1\npid " + std::to_string(::getppid()) + "\nstart 1\nboot ";
    for (const std::string& lease : {text + "another-boot\n", std::string("not a lease"), std::string()}) {
        dir.write(kLeaseFileName, lease);
        EXPECT_TRUE(takeSavedGameLease(dir.str())) << lease;
    }
}

// The caps of "pauze.dat" and "data.ini" against the largest files a game writes: six
// players with names as long as the set-up takes, every byte of them a control
// character (the costliest to store), a card open on the board. Both stay within half
// their cap; a file one byte over it is refused; and reading a snapshot of any shape
// within its cap holds a small multiple of the cap at most.
TEST(SnapshotCaps, TheLargestRealFilesFitAndReadingStaysWithinASmallMultipleOfTheCap) {
    Driver d(5);
    d.start(screens::kMenu);
    d.frames(1);
    d.tap("speel_spel");
    d.tap("6spelers");
    for (int seat = 1; seat <= kSeats; ++seat) d.state().player[seat] = std::string(kMaxNameBytes, char(seat));
    d.tap("start");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    d.tap("dobbelsteen");
    d.frames(8);
    openCardPanel(d.world(), CardPanelKind::question);
    d.frames(2);
    const std::string snapshot = snapshotText(d.world());
    const std::string settings = d.dir.read("data.ini");
    std::printf("largest snapshot %zu bytes, largest settings file %zu bytes\n", snapshot.size(), settings.size());
    EXPECT_LT(snapshot.size() * 2, kSnapshotMaxBytes);
    EXPECT_LT(settings.size() * 2, kSettingsMaxBytes);
    EXPECT_TRUE(shapeWithin(snapshot, kSnapshotMaxDepth, kSnapshotMaxItems / 4)) << "items far below the cap";
    std::string error;
    ASSERT_TRUE(readSnapshot(snapshot, d.world(), error)) << error;

    // One byte over a cap: refused, and the settings file is not written over.
    d.dir.write("pauze.dat", snapshot + std::string(kSnapshotMaxBytes + 1 - snapshot.size(), ' '));
    EXPECT_EQ(restoreSnapshot(d.world(), error), RestoreResult::refused);
    const std::string big = settings + "; " + std::string(kSettingsMaxBytes - settings.size() - 2, 'x') + "\n";
    d.dir.write("data.ini", big);
    {
        SettingsFile file(d.dir.str());
        EXPECT_FALSE(file.has("settings", "taal")) << "read though too large";
        file.writeNumber("settings", "taal", 2);
        EXPECT_FALSE(file.close());
    }
    EXPECT_EQ(d.dir.read("data.ini"), big);

    // Shapes within the cap that cost the parser the most per byte: as many parts as
    // the count lets through, or more, and one long text.
    const std::string head = R"({"format": "tapkeizer-snapshot", "version": 3, "elements": [)";
    auto filled = [&](const std::string& item, std::size_t times) {
        std::string text = head;
        for (std::size_t i = 0; i < times && text.size() + item.size() + 2 < kSnapshotMaxBytes; ++i) text += item;
        return text + "0]}";
    };
    const std::size_t many = kSnapshotMaxBytes;
    std::string keys = R"({"format": "tapkeizer-snapshot", "version": 3, "state": {)";
    for (int i = 0; keys.size() < kSnapshotMaxBytes - 16; ++i) keys += "\"" + std::to_string(i) + "\":0,";
    keys += "\"x\":0}}";
    const std::string shapes[] = {filled("{},", many), filled("{},", kSnapshotMaxItems / 2 - 8), filled("0,", many),
                                  filled("0,", kSnapshotMaxItems - 8), filled("[[[[[[0]]]]]],", many),
                                  filled(R"({"a":[],"b":{}},)", kSnapshotMaxItems / 5 - 8), keys,
                                  head + "\"" + std::string(kSnapshotMaxBytes - head.size() - 8, 'a') + "\"]}"};
    for (const std::string& text : shapes) {
        ASSERT_LE(text.size(), kSnapshotMaxBytes);
        test::startCountingBytes();
        const bool read = readSnapshot(text, d.world(), error).has_value();
        const std::size_t peak = test::peakBytes();
        test::stopCountingBytes();
        EXPECT_FALSE(read);
        EXPECT_LT(peak, 6 * kSnapshotMaxBytes) << text.substr(0, 80) << "... held " << peak << " bytes";
    }
}

}  // namespace
}  // namespace tk
