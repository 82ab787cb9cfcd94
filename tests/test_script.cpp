// The script runner as a program: dumps, determinism and its refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "child_process.h"
#include "driver.h"
#include "game/script_player.h"
#include "text/catalog.h"

namespace tk {
namespace {

// One finished run of the script program. The raw output is kept beside the parsed dumps because
// the determinism test compares text, where key order and number formatting count too.
struct ScriptRun {
    int status = -1;
    std::string out;
    std::vector<nlohmann::json> dumps;
};

// Writes the script into the caller's directory, runs the program on it and waits for the result.
// Standard error goes to stderr.txt in that directory, so standard output holds just the dumps and
// a failing test can still print the message. The default arguments start on the board with a
// fixed seed.
ScriptRun runScript(const test::TempDir& dir, const std::string& script, const std::string& args = "--seed 4 --screen bordspel") {
    dir.write("script.txt", script);
    const std::string cmd = std::string(TK_SCRIPT_BIN) + " --data-dir " + dir.str() + " " + args + " " +
                            dir.file("script.txt") + " 2>" + dir.file("stderr.txt");
    const test::CommandRun run = test::runCommand(cmd);
    ScriptRun r;
    r.status = run.status;
    r.out = run.out;
    std::istringstream lines(r.out);
    // Each line of output has to be a complete JSON document: parse throws on anything else, so a
    // stray line of text fails the test instead of being skipped.
    for (std::string l; std::getline(lines, l);) r.dumps.push_back(nlohmann::json::parse(l));
    return r;
}

// Finds the first element of a kind in dump order, or nullptr when there is none. Seat 0 means
// whichever seat. The kind and seat tests come before the seat field is read, since looking up a
// missing key in a const json object is not allowed. The pointer points into the dump, so the dump
// must outlive it.
const nlohmann::json* element(const nlohmann::json& dump, const std::string& kind, int seat = 0) {
    for (const auto& e : dump["elements"])
        if (e["kind"] == kind && (seat == 0 || e["fields"]["seat"] == seat)) return &e;
    return nullptr;
}

// Cells walked along the ring from the start cell.
int ringIndex(int col, int row) {
    // The order of these tests settles the corners, which lie on two sides. The start (0,9) gives
    // 0, (9,9) gives 9, (9,0) gives 9 + 9 = 18 and (0,0) gives 18 + 9 = 27. The last cell, (0,8),
    // gives 27 + 8 = 35, so the ring has 36 cells.
    if (row == 9) return col;
    if (col == 9) return 9 + (9 - row);
    if (row == 0) return 18 + (9 - col);
    return 27 + row;
}

TEST(ScriptRunner, EachThrowWalksTheRollAndPassesTheTurnFiveFramesLater) {
    test::TempDir dir;
    // The developer overlay keeps card squares shut, so every throw can be followed.
    std::string script = "set debug 1\nframes 1\ndump\n";
    // A round dumps three times: right after the throw, four frames later and one frame after
    // that. With the dump before the first throw this makes 1 + 6 * 3 = 19.
    for (int i = 0; i < 6; ++i) script += "tap dobbelsteen\ndump\nframes 4\ndump\nframes 1\ndump\nframes 5\n";
    const ScriptRun r = runScript(dir, script);
    ASSERT_EQ(r.status, 0) << dir.read("stderr.txt");
    ASSERT_EQ(r.dumps.size(), 19u);
    std::map<int, int> walked;  // seat -> ring index
    for (int i = 0; i < 6; ++i) {
        // Dump 0 precedes the throws, so round i owns dumps 1 + 3i to 3 + 3i; the last round, i =
        // 5, reads 16, 17 and 18.
        const auto& afterThrow = r.dumps[1 + 3 * i];
        const auto& fourLater = r.dumps[2 + 3 * i];
        const auto& fiveLater = r.dumps[3 + 3 * i];
        const int thrower = afterThrow["state"]["beurt"];
        const int roll = (*element(afterThrow, "dobbelsteen"))["fields"]["Roll"];
        const auto& pawn = *element(afterThrow, "pion", thrower);
        const int at = ringIndex(pawn["fields"]["SpaceX"], pawn["fields"]["SpaceY"]);
        // A seat not seen before gets 0 from the map, which is the index of the start cell. The
        // remainder covers a finished lap: from 34 a roll of 5 gives 39 % 36 = 3.
        EXPECT_EQ(at, (walked[thrower] + roll) % 36) << "throw " << i;
        walked[thrower] = at;
        // Image frames count from 0, so a roll of 6 shows frame 5.
        EXPECT_EQ((*element(afterThrow, "dobbelsteen"))["frame"], roll - 1);
        EXPECT_EQ((*element(afterThrow, "dobbelsteen"))["timer0"], 5);
        ASSERT_EQ(element(afterThrow, "minigame_kaart"), nullptr) << "pick a seed that misses the minigame square";
        // The pawn stands on a throw-again square when an element of that kind has exactly its x
        // and y. Such squares are looked up in the dump, so the test needs no list of their
        // places.
        bool throwAgain = false;
        for (const auto& e : afterThrow["elements"])
            throwAgain |= e["kind"] == "throw_again" && e["x"] == pawn["x"] && e["y"] == pawn["y"];
        // The dump follows the frame of the release; the turn passes in the fifth
        // frame after it, unless the pawn stands on a throw-again square.
        EXPECT_EQ(fourLater["state"]["beurt"], thrower);
        // The turn goes round the three seats: 1 % 3 + 1 = 2, 2 % 3 + 1 = 3 and 3 % 3 + 1 = 1.
        EXPECT_EQ(fiveLater["state"]["beurt"], throwAgain ? thrower : thrower % 3 + 1) << "throw " << i;
    }
}

TEST(ScriptRunner, ABotPlaysAWholeGameToAWin) {
    // Throw, complete every card, play every minigame (walk the line by putting the
    // marker down in a corner far from every line, where is my beer by taking the
    // middle glass, pour it by a touch on the tap for each seat, the beer bomb by lighting
    // it and waiting for the bang), go back. The game is set up the way players do it: from the main
    // menu through the set-up screen.
    std::string script = "frames 1\ntap speel_spel\ntap start\n";
    // The script cannot branch, so one block has to suit every kind of turn. Steps marked with a
    // question mark pass over a target that is not there, where the plain form would stop the run
    // with status 2. The round count is an upper bound on the length of the game, not its exact
    // length.
    for (int round = 0; round < 80; ++round)
        script +=
            "tap? dobbelsteen\nframes 6\ntap? opdrachtvoltooid\ntap? gotominigame\nframes 1\n"
            "tap? start_knop\ntap? start_knop2\nframes 16\ntap 40 1040\n"
            "tap? beer2\ntap? start_knop3\ntap? tap_minigame3\nframes 75\ntap? tap_minigame3\nframes 75\n"
            "tap? tap_minigame3\nframes 75\ntap? start_knop4\ntap? start_knop5\npress? viltje1\nframes 200\nrelease? viltje1\nframes 45\npress? viltje2\nframes 200\nrelease? viltje2\nframes 45\npress? viltje3\nframes 200\nrelease? viltje3\nframes 60\ntap? terugnaargame\nframes 2\n";
    script += "dump\n";
    test::TempDir dir;
    const ScriptRun r = runScript(dir, script, "--seed 2");
    ASSERT_EQ(r.status, 0) << dir.read("stderr.txt");
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d["screen"], "bordspel");
    ASSERT_NE(element(d, "win_panel"), nullptr) << "the game was won";
    int winner = 0;
    // The winner is the seat whose glas value reached 0. Counting down leaves the lowest such seat
    // in winner, and 0 stays when nobody has finished.
    for (int seat = 3; seat >= 1; --seat)
        if (d["state"]["glas" + std::to_string(seat)] == 0) winner = seat;
    ASSERT_NE(winner, 0);
    EXPECT_EQ(d["state"]["gewonnen"], "Player " + std::to_string(winner));
    EXPECT_NE(d["state"]["minigamespeler"], 0) << "a minigame was played on the way";
    const auto& die = *element(d, "dobbelsteen");
    // After the win the die is still listed among the elements, but hidden and with vast set, so
    // the test can look it up and read both.
    EXPECT_FALSE(die["visible"].get<bool>());
    EXPECT_EQ(die["fields"]["vast"], 1);
}

// A German game in the script runner, from the main menu to the win: German chosen on
// the options screen, then every screen on the way reads German. The texts the dumps
// hold show it: every text key, the cards drawn, the buddy's lines, the name prompt.
TEST(ScriptRunner, AGermanGameFromTheMainMenuToTheWinIsGermanThroughout) {
    // The language is chosen before the game is set up, so the later screens are all opened in
    // German. The dump after naam_player1 is taken while the prompt is open, which gives the
    // caption check below something to read; the frame after the answer lets the game take the
    // name before start is tapped.
    std::string script =
        "frames 1\ntap opties\ntap duits\ndump\ntap terugnaarmenu\ndump\ntap uitleg\ndump\nkey back\n"
        "tap speel_spel\ntap naam_player1\ndump\nanswer Lena\nframes 1\ntap start\n";
    // The same blind round as in the test above, with three dumps in it: after the throw, after
    // the card is completed or the minigame entered, and before going back. That makes 4 + 80 * 3
    // + 1 = 245 dumps.
    for (int round = 0; round < 80; ++round)
        script +=
            "tap? dobbelsteen\nframes 6\ndump\ntap? opdrachtvoltooid\ntap? gotominigame\nframes 1\ndump\n"
            "tap? start_knop\ntap? start_knop2\nframes 16\ntap 40 1040\n"
            "tap? beer2\ntap? start_knop3\ntap? tap_minigame3\nframes 75\ntap? tap_minigame3\nframes 75\n"
            "tap? tap_minigame3\nframes 75\ntap? start_knop4\ntap? start_knop5\npress? viltje1\nframes 200\nrelease? viltje1\nframes 45\npress? viltje2\nframes 200\nrelease? viltje2\nframes 45\npress? viltje3\nframes 200\nrelease? viltje3\nframes 60\ndump\ntap? terugnaargame\nframes 2\n";
    script += "dump\n";
    test::TempDir dir;
    const ScriptRun r = runScript(dir, script, "--seed 3");  // a seed whose game visits both minigames
    ASSERT_EQ(r.status, 0) << dir.read("stderr.txt");
    ASSERT_GT(r.dumps.size(), 10u);

    const Catalog& de = *catalogFor(3);
    // A card's text as the deck's entry with its markers filled.
    auto pattern = [](const std::string& entry) {
        // Builds a regular expression from a deck entry. For example "{naam}: 3 {op} 4?" becomes
        // ".+: 3 [-+x/] 4\?".
        std::string p;
        // The loop header has no step: each branch moves i past what it consumed, a whole marker
        // or a single character.
        for (std::size_t i = 0; i < entry.size();) {
            // A name may be any text of at least one character, while a number must have exactly
            // two decimals, such as 12.50.
            if (entry.compare(i, 6, "{naam}") == 0) { p += ".+"; i += 6; }
            else if (entry.compare(i, 7, "{getal}") == 0) { p += "\\d+\\.\\d\\d"; i += 7; }
            else if (entry.compare(i, 4, "{op}") == 0) { p += "[-+x/]"; i += 4; }
            else {
                // Punctuation from the card is escaped to stand for itself; otherwise a question
                // mark would make the letter before it optional. A brace that opens no known
                // marker is matched literally in the same way.
                if (std::string_view("\\^$.|?*+()[]{}").find(entry[i]) != std::string_view::npos) p += '\\';
                p += entry[i++];
            }
        }
        return std::regex(p);
    };
    // The three decks are pooled, so a text passes when it fits an entry of whichever deck, not
    // necessarily the one its field belongs to.
    std::vector<std::regex> cards;
    for (const auto* deck : {&de.deck(0, 0), &de.deck(0, 1), &de.deck(0, 2)})
        for (const auto& e : *deck) cards.push_back(pattern(e));
    // Buddy lines are compared whole, without markers. In a set a line is found once or not at
    // all, even if the catalogue repeats it.
    const std::set<std::string> buddy(de.buddy.begin(), de.buddy.end());

    std::set<std::string> screens;
    // These counts keep the checks in the loop from passing merely because no card or buddy line
    // ever turned up.
    int cardsSeen = 0, linesSeen = 0;
    for (const auto& d : r.dumps) {
        screens.insert(d["screen"].get<std::string>());
        // Names and texts share the index k. The assertion ends the test at the first mismatch,
        // since a wrong language would otherwise be reported again for each key and dump.
        for (std::size_t k = 0; k < kTextKeyCount; ++k)
            ASSERT_EQ(d["state"][std::string(kTextKeyNames[k])], de.texts[k]) << d["screen"] << " " << kTextKeyNames[k];
        for (const auto& e : d["elements"]) {
            for (const char* field : {"opdr", "vrg", "drnk"}) {
                // Most kinds of element lack these fields, and reading a missing key of a const
                // json object is not allowed, so presence is tested first.
                if (!e["fields"].contains(field)) continue;
                const std::string text = e["fields"][field];
                // regex_match needs the whole text to fit, so a German card with something left
                // over before or after it fails.
                EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [&](const std::regex& p) { return std::regex_match(text, p); }))
                    << "not a German card: " << text;
                ++cardsSeen;
            }
            if (e["kind"] == "tekstwolk") {
                EXPECT_EQ(buddy.count(e["fields"]["tkst"].get<std::string>()), 1u) << e["fields"]["tkst"];
                ++linesSeen;
            }
        }
        // The script opens just the prompt for player 1, so one caption is enough. Dumps without
        // an open prompt add nothing here.
        for (const auto& p : d["prompts"]) EXPECT_EQ(p["caption"], "Name von Spieler 1");
    }
    EXPECT_GT(cardsSeen, 5);
    EXPECT_GE(linesSeen, 1) << "the buddy on the main menu";
    // The screen named settings is the one with the players' names; the prompt test below opens it
    // directly and taps those fields there.
    for (const char* s : {"menu", "game_settings", "game_info", "settings", "bordspel"})
        EXPECT_EQ(screens.count(s), 1u) << "the game passed " << s;
    // The visits pick among the minigames, whichever this game's seed draws.
    EXPECT_GE(std::count_if(screens.begin(), screens.end(), [](const std::string& s) { return screens::isMinigame(s); }), 1);
    const auto& last = r.dumps.back();
    ASSERT_NE(element(last, "win_panel"), nullptr) << "the game was won";
    EXPECT_TRUE(last["state"]["player1"] == "Lena");
}

// Each run has its own data directory, so nothing the first one stores can reach the second. Only
// the seed and the script are shared.
TEST(ScriptRunner, SameSeedSameOutputByteForByte) {
    test::TempDir a, b;
    const std::string script = "tap dobbelsteen\nframes 6\ntap dobbelsteen\nframes 6\ndump\n";
    const ScriptRun first = runScript(a, script, "--seed 123 --screen bordspel");
    const ScriptRun second = runScript(b, script, "--seed 123 --screen bordspel");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    // Two empty outputs would also be equal, so the comparison above proves nothing without this.
    EXPECT_FALSE(first.out.empty());
}

TEST(ScriptRunner, AnswersByPromptNumberAndTheQuitButtonEndsTheRun) {
    test::TempDir dir;
    // Two prompts open; the first is answered last, by its number, and one is cancelled
    // by number. "answer 42" with nothing after the number answers the latest prompt
    // with the text "42".
    const std::string script =
        "tap 4spelers\ntap naam_player3\ntap naam_player4\ndump\n"
        "answer 2 Vier en twintig\nframes 1\nanswer 1 Drie\nframes 1\ndump\n"
        "tap naam_player1\ncancel 3\nframes 1\ntap naam_player2\nanswer 42\nframes 1\ndump\n"
        "key back\ntap exit\ndump\n";
    const ScriptRun r = runScript(dir, script, "--seed 4 --screen settings");
    ASSERT_EQ(r.status, 0) << dir.read("stderr.txt");
    // The script asks for four dumps. The last one comes after the tap on exit, so its absence
    // shows that the run stopped there.
    ASSERT_EQ(r.dumps.size(), 3u) << "the run ends with the quit button";
    const auto& open = r.dumps[0]["prompts"];
    ASSERT_EQ(open.size(), 2u);
    // Prompt numbers start at 1 and are not reused: after 1 and 2 are answered, the prompt for
    // player 1 gets 3, which is why the script says "cancel 3".
    EXPECT_EQ(open[0]["id"], 1);
    EXPECT_EQ(open[0]["caption"], "Naam speler 3");
    EXPECT_EQ(open[1]["caption"], "Naam speler 4");
    // The field that opened a prompt holds its number, which is how an answer can be traced to the
    // right player.
    EXPECT_EQ((*element(r.dumps[0], "naam_player4"))["fields"]["prompt"], 2);
    EXPECT_EQ(r.dumps[1]["state"]["player3"], "Drie");
    EXPECT_EQ(r.dumps[1]["state"]["player4"], "Vier en twintig");
    EXPECT_TRUE(r.dumps[1]["prompts"].empty());
    EXPECT_EQ(r.dumps[2]["state"]["player1"], "Player 1") << "cancelled";
    EXPECT_EQ(r.dumps[2]["state"]["player2"], "42");
}

TEST(ScriptRunner, EveryScreenCanBeOpenedFirst) {
    for (const char* screen : {"menu", "settings", "game_settings", "game_info", "bordspel", "ingame_menu", "minigame1",
                               "minigame2"}) {
        // A fresh directory for each screen keeps files stored by one run from influencing the
        // next.
        test::TempDir dir;
        const ScriptRun r = runScript(dir, "dump\n", std::string("--seed 4 --screen ") + screen);
        ASSERT_EQ(r.status, 0) << screen << ": " << dir.read("stderr.txt");
        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0]["screen"], screen);
    }
    test::TempDir dir;
    const ScriptRun opened = runScript(dir, "dump\n", "--seed 4");
    ASSERT_EQ(opened.dumps.size(), 1u);
    EXPECT_EQ(opened.dumps[0]["screen"], "menu") << "the program opens on the main menu";
    // An unknown screen name ends with status 2, the same status as a bad script line.
    EXPECT_EQ(runScript(dir, "dump\n", "--screen nowhere").status, 2);
}

TEST(ScriptRunner, BadLinesStopWithTheirLineNumber) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Each message is searched for as a part of the error text, so what stands before the colon
    // does not matter. The number is the line in the file, with comments and blank lines counted:
    // the bad line after "# comment" and an empty line is 3.
    const Case cases[] = {
        {"frames 2\nfly away\n", ":2: unknown command"},
        {"# comment\n\nframes -1\n", ":3: frames needs"},
        {"key f13\n", ":1: key needs"},
        {"tap nosuchthing\n", ":1: no live element \"nosuchthing\""},
        {"set nosuchfield 3\n", ":1: cannot set"},
        {"answer hello\n", ":1: no text prompt is open"},
        {"cancel\n", ":1: no text prompt is open"},
        {"cancel first\n", ":1: cancel takes nothing or a prompt's number"},
        // Numbers are plain, finite and in range, never cast from NaN or infinity.
        {"frames nan\n", ":1: frames needs"},
        {"frames 1e999\n", ":1: frames needs"},
        {"frames 2.5\n", ":1: frames needs"},
        {"frames 0x10\n", ":1: frames needs"},
        {"frames 100000001\n", ":1: frames needs"},
        {"tap dobbelsteen nan\n", ":1: tap needs"},
        {"press dobbelsteen -inf\n", ":1: press needs"},
        {"release dobbelsteen 1e10\n", ":1: release needs"},
        {"move nan 3\n", ":1: move needs"},
        // Fingers are numbered 1 to 10.
        {"press 0 100 100\n", ":1: press needs"},
        {"press 11 100 100\n", ":1: press needs"},
        {"release 1.5 100 100\n", ":1: release needs"},
        {"move 12 3 4\n", ":1: move needs"},
        {"press 2 dobbelsteen 0\n", ":1: press needs"},
        {"set beurt nan\n", ":1: cannot set"},
        {"set scr inf\n", ":1: cannot set"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // The scripts run on the board, the default of runScript, so names such as dobbelsteen
        // exist there and it is the number after them that is refused.
        const ScriptRun r = runScript(dir, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(dir.read("stderr.txt").find(c.message), std::string::npos) << dir.read("stderr.txt");
    }
}

TEST(ScriptRunner, PressMoveAndReleaseTakeAFingerNumberAndTheOldFormsAreFingerOne) {
    ScriptError error;
    // Pointer commands take no frame of their own here: the five before "frames 1" are gathered
    // and handed over together with that one frame.
    auto player = ScriptPlayer::parse("press 1 10 20\npress 2 30 40\nmove 10 3 4\nrelease 2 30 41\nmove 5 6\nframes 1\n", error);
    ASSERT_TRUE(player) << error.message;
    test::Driver d;
    d.start();
    std::ostringstream dumps;
    FrameInput input;
    ASSERT_TRUE(player->nextFrame(*d.game, input, dumps, error)) << error.message;
    ASSERT_EQ(input.pointer.size(), 5u);
    // The last entry is the old form: "move 5 6" has two numbers, so they are x and y and the
    // finger is 1. With three numbers, as in "move 10 3 4", the first is the finger.
    const int fingers[] = {1, 2, 10, 2, 1};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(input.pointer[i].finger, fingers[i]) << i;
    EXPECT_EQ(input.pointer[1].type, PointerEvent::Type::press);
    // The release is one pixel below its press, so 41 shows that it carries its own position and
    // not that of the press.
    EXPECT_DOUBLE_EQ(input.pointer[3].y, 41);
    EXPECT_EQ(input.pointer[3].type, PointerEvent::Type::release);
    EXPECT_DOUBLE_EQ(input.pointer[4].x, 5);
}

TEST(ScriptRunner, ALargeFrameCountRunsAsItGoes) {
    // A hundred million frames must not be laid out before the first one runs.
    const test::ChildEnd end = test::runInChild([] {
        ScriptError error;
        auto player = ScriptPlayer::parse("frames 100000000\n", error);
        test::Driver d;
        d.start();
        std::ostringstream dumps;
        FrameInput input;
        // Three frames are enough: a player that laid out the whole count would have to do so
        // while parsing or before its first frame.
        for (int i = 0; i < 3; ++i)
            if (!player || !player->nextFrame(*d.game, input, dumps, error)) return false;
        return true;
    }, 10);
    EXPECT_TRUE(end.exited) << "killed: out of time or memory";
    EXPECT_EQ(end.code, 0);
}

TEST(ScriptRunner, OptionalTapSetAndDumpFields) {
    test::TempDir dir;
    // The value of set is the rest of the line, so a name may hold spaces and letters outside
    // ASCII, and a # inside it does not begin a comment.
    const ScriptRun r = runScript(dir, "tap? nosuchthing\nset beurt 2\nset player2 Zoë de Vries\nset kl2 #00ff00\ndump\n");
    ASSERT_EQ(r.status, 0) << dir.read("stderr.txt");
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& d = r.dumps[0];
    // The set and dump commands advance no frame, so the 2 comes from the skipped tap alone.
    EXPECT_EQ(d["frame"], 2) << "tap? with nothing to tap still runs its two frames";
    EXPECT_EQ(d["screen"], "bordspel");
    EXPECT_EQ(d["state"]["beurt"], 2);
    EXPECT_EQ(d["state"]["player2"], "Zoë de Vries");
    EXPECT_EQ(d["state"]["kl2"], "#00ff00");
    EXPECT_TRUE(d["state"].contains("coins6"));
    EXPECT_TRUE(d["state"].contains("titelvraagkaart"));
    const auto* die = element(d, "dobbelsteen");
    ASSERT_NE(die, nullptr);
    // Every element shows all of its common state and its own fields.
    for (const char* key : {"kind", "id", "x", "y", "image", "frame", "frameSpeed", "scaleX", "scaleY", "angle", "tint",
                            "alpha", "visible", "layer", "timer0", "timer1", "timer2", "timer3", "fields"})
        EXPECT_TRUE(die->contains(key)) << key;
    EXPECT_EQ((*die)["layer"], 10);
    EXPECT_EQ((*die)["tint"], "#ffffff");
    // The next number to be given out lies above that of an element already on the board, so a new
    // element cannot share the die's id.
    EXPECT_GT(d["nextId"].get<int>(), (*die)["id"].get<int>());
}

}  // namespace
}  // namespace tk
