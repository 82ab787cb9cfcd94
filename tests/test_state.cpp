// The start-up routine and the settings file: first run, a complete file, a partial
// file, and files that are broken, damaged, edited by hand, not files at all, or cannot be
// written; names across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

#include "child_process.h"
#include "driver.h"
#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "storage/ini_store.h"
#include "recording_canvas.h"
#include "screens/options_screen.h"
#include "state/data_folder.h"
#include "state/house_pack.h"
#include "state/player_stats.h"
#include "state/snapshot.h"
#include "state/pawn_colours.h"
#include "state/settings_file.h"
#include "state/startup.h"
#include "text/catalog.h"
#include "game/game.h"
#include "storage/storage.h"
#include "text/catalog.h"

namespace tk {
namespace {

using namespace std::string_literals;

// All 18 keys that a first run creates, so a start has nothing to add. Nearly all values differ
// from the defaults, which shows whether the file or the default was used; vibr = 1 and kleur5 = 4
// are the two that match.
const char* kCompleteFile =
    "[player]\nplayer1 = \"Anna\"\nplayer2 = \"Bram\"\nplayer3 = \"Cas\"\nplayer4 = \"Dewi\"\n"
    "player5 = \"Eva\"\nplayer6 = \"Finn\"\n\n[settings]\naantalspelers = 4\ntaal = 2\ngeluid = 2\nvibr = 1\n\n"
    "[pauze]\npauze = 1\n\n[bord]\nkeuze = 3\n\n[dopjes]\nkleur1 = 8\nkleur2 = 7\nkleur3 = 6\nkleur4 = 5\n"
    "kleur5 = 4\nkleur6 = 3\n";

// The files in a data folder but its lock file.
std::vector<std::string> filesBesideTheLock(const test::TempDir& dir) {
    std::vector<std::string> names;
    // Directory iteration has no fixed order, so the names are sorted before they are returned and
    // callers can compare them with a sorted list.
    for (const auto& e : std::filesystem::directory_iterator(dir.str()))
        if (e.path().filename() != kFolderLockName) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts each " = " in the text, so a stored value that itself holds " = " would count as an extra
// key. Use it only where no value does.
int countKeys(const std::string& ini) {
    int n = 0;
    for (std::size_t at = 0; (at = ini.find(" = ", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(Variables, FirstRunCreatesEveryKeyWithItsDefault) {
    test::TempDir dir;
    SharedState s;
    variables(s, dir.str());
    // Six names, four settings, pauze, keuze and six colours: 6 + 4 + 1 + 1 + 6 = 18. Later tests
    // rely on this number, so a new default key that is stored changes them all.
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
    EXPECT_EQ(s.aantalspelers, 2);
    // Seats count from 1 and index the arrays directly. The default colour number is one lower:
    // seat 1 gets 0 and seat 6 gets 5.
    for (int seat = 1; seat <= kSeats; ++seat) {
        EXPECT_EQ(s.player[seat], "Player " + std::to_string(seat));
        EXPECT_EQ(s.kleur[seat], seat - 1);
        EXPECT_EQ(s.coins[seat], 2);
        EXPECT_EQ(s.glas[seat], 5);
        EXPECT_EQ(s.kl[seat], kPawnColours[0]);
    }
    EXPECT_EQ(s.bordsp, 1);
    EXPECT_EQ(s.taal, 1);
    EXPECT_EQ(s.geluid, 1);
    EXPECT_EQ(s.vibr, 1);
    EXPECT_EQ(s.pauze, 0);
    EXPECT_EQ(s.beurt, 1);
    EXPECT_EQ(s.gewonnen, "Player 1");
    EXPECT_EQ(s.scr, 25);
}

TEST(Variables, AFirstStartSpeaksTheSystemsLanguageAndStoresIt) {
    struct Case {
        std::vector<std::string> languages;
        double taal;
    };
    // Here 1 is Dutch, 2 English and 3 German. The part before "-" or "_" must match as a whole
    // and in any letter case: "EN_us.UTF-8" gives 2, but "deu" and "english" match nothing and
    // fall back to 1. In {"fr-FR", "de-AT", "en"} French is passed over and German wins over the
    // later English.
    const Case cases[] = {
        {{"de-DE"}, 3}, {{"de"}, 3}, {{"en-GB", "nl-NL"}, 2}, {{"nl-BE"}, 1}, {{"EN_us.UTF-8"}, 2},
        {{"fr-FR"}, 1}, {{}, 1}, {{""}, 1}, {{"fr-FR", "de-AT", "en"}, 3},  // the first the game speaks
        {{"deu"}, 1}, {{"english"}, 1},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        SharedState s;
        SystemPrefs system;
        system.languages = c.languages;
        variables(s, dir.str(), nullptr, system);
        // front() may not be called on an empty vector, so the case without languages gets a label
        // of its own.
        const std::string what = c.languages.empty() ? "(none)" : c.languages.front();
        EXPECT_EQ(s.taal, c.taal) << what;
        IniStore ini;
        ini.open(dir.file("data.ini"));
        // The fallback of -1 matches no expected language, so a key that was never stored fails
        // here instead of passing as a default.
        EXPECT_EQ(ini.readNumber("settings", "taal", -1), c.taal) << what << ": stored";
        // Once stored, the file's choice holds whatever the system says.
        SystemPrefs german;
        german.languages = {"de-DE"};
        SharedState again;
        variables(again, dir.str(), nullptr, german);
        EXPECT_EQ(again.taal, c.taal) << what;
    }
}

TEST(Variables, TheGameOpensInTheSystemsLanguage) {
    test::TempDir dir;
    Services services;
    services.dataDir = dir.str();
    // The Swiss German tag comes first and must win over the plain "en" after it, which would give
    // 2.
    services.system.languages = {"de-CH", "en"};
    Game game(services);
    game.world.start();
    EXPECT_EQ(game.state.taal, 3);
    // The expected text is taken from catalogue 3 itself, so this checks that state.text follows
    // taal, whatever the wording is.
    EXPECT_EQ(game.state.text(TextKey::setting), catalogFor(3)->texts[static_cast<std::size_t>(TextKey::setting)]);
}

TEST(Variables, ReducedMotionFollowsTheSystemUntilChosenAndTheVolumeIsFullWhereMissing) {
    struct Case {
        const char* file;
        bool systemCalm;
        double rustig, volume;
    };
    // With no rustig in the file the system decides, but a stored 0 beats a system that asks for
    // calm. The last case guards volume 0: it is a real choice and must not be taken for a missing
    // key, which reads as 100.
    const Case cases[] = {
        {"", false, 0, 100},
        {"", true, 1, 100},
        {"[settings]\nrustig = 0\n", true, 0, 100},
        {"[settings]\nrustig = 1\nvolume = 35\n", false, 1, 35},
        {"[settings]\nvolume = 0\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // An empty text means no file is written at all, so those two cases are true first runs.
        if (*c.file) dir.write("data.ini", c.file);
        SharedState s;
        SystemPrefs system;
        system.reducedMotion = c.systemCalm;
        variables(s, dir.str(), nullptr, system);
        EXPECT_EQ(s.rustig, c.rustig) << c.file << c.systemCalm;
        EXPECT_EQ(s.reducedMotion(), c.rustig == 1);
        EXPECT_EQ(s.volume, c.volume) << c.file;
        const std::string ini = dir.read("data.ini");
        // Storing the system's wish would freeze it: a later change in the system would then lose
        // to the file. The count therefore stays at 18 on a first run, even with reduced motion
        // on.
        if (!*c.file) {
            EXPECT_EQ(ini.find("rustig"), std::string::npos) << "the system's wish is not stored as a choice";
            EXPECT_EQ(countKeys(ini), 18);
        }
    }
}

TEST(Variables, CompleteFileIsReadAndNotChanged) {
    test::TempDir dir;
    dir.write("data.ini", kCompleteFile);
    // The time is compared as well as the text, because a rewrite with the same bytes would pass a
    // comparison of contents alone.
    const auto before = std::filesystem::last_write_time(dir.file("data.ini"));
    SharedState s;
    // Left-overs of a running game, set before the call to show that variables() resets the state
    // it is given and does not only fill in what the file holds.
    s.debug = 1;
    s.coins[3] = -4;
    s.minigamespeler = 2;
    variables(s, dir.str());
    EXPECT_EQ(dir.read("data.ini"), kCompleteFile);
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("data.ini")), before);
    EXPECT_EQ(s.player[4], "Dewi");
    EXPECT_EQ(s.aantalspelers, 4);
    EXPECT_EQ(s.taal, 2);
    EXPECT_EQ(s.geluid, 2);
    EXPECT_EQ(s.pauze, 1);
    EXPECT_EQ(s.bordsp, 3);
    EXPECT_EQ(s.kleur[1], 8);
    EXPECT_EQ(s.debug, 0) << "the running game starts over";
    EXPECT_EQ(s.coins[3], 2);
    EXPECT_EQ(s.minigamespeler, 0);
}

TEST(Variables, PartialFileGetsExactlyTheMissingKeys) {
    test::TempDir dir;
    // Three keys are present, so 15 must be added, and the count of 18 also shows that none of the
    // three was stored twice.
    dir.write("data.ini", "[player]\nplayer2 = \"Zoë\"\n[settings]\ntaal = 2\naantalspelers = 5\n");
    SharedState s;
    variables(s, dir.str());
    const std::string after = dir.read("data.ini");
    EXPECT_EQ(countKeys(after), 18);
    EXPECT_EQ(s.player[2], "Zoë");
    EXPECT_EQ(s.player[1], "Player 1");
    EXPECT_EQ(s.taal, 2);
    EXPECT_EQ(s.aantalspelers, 5);
    // Reads the file back through the store, so the new keys must stand under the right section
    // and not merely somewhere in the text. kleur6 gives 5, the default for seat 6.
    IniStore ini;
    ini.open(dir.file("data.ini"));
    EXPECT_EQ(ini.readText("player", "player2", ""), "Zoë");
    EXPECT_EQ(ini.readNumber("settings", "taal", 0), 2);
    EXPECT_EQ(ini.readNumber("dopjes", "kleur6", -1), 5);
}

TEST(Variables, HandEditedValuesAreUsedAsTheyStand) {
    struct Case {
        const char* value;
        double expected;  // NaN: expect NaN
    };
    // No range check happens on loading: 9 is more than the six seats and -3 and 2.5 are no head
    // counts, yet all come through unchanged. Code that uses aantalspelers has to cope with such
    // values, NaN included.
    const Case cases[] = {{"abc", 2}, {"nan", NAN}, {"1e308", 1e308}, {"-3", -3}, {"9", 9}, {"2.5", 2.5}};
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write("data.ini", std::string("[settings]\naantalspelers = ") + c.value + "\n");
        SharedState s;
        variables(s, dir.str());
        // NaN is unequal to everything, itself included, so EXPECT_EQ could never pass for that
        // case.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(s.aantalspelers)) << c.value;
        else EXPECT_EQ(s.aantalspelers, c.expected) << c.value << " (a text reads as the default)";
        // The start does rewrite this file to add the missing keys, and must carry the odd value
        // over. For "abc" the state holds 2 while the file still says abc.
        EXPECT_NE(dir.read("data.ini").find(std::string("aantalspelers = ") + c.value), std::string::npos)
            << "the stored value is left alone";
    }
}

TEST(Variables, UnwritableOrUnreadableFileLeavesTheGameOnItsDefaults) {
    // The data folder is a plain file: nothing can be read or written there.
    test::TempDir dir;
    // Every path below a plain file fails to open, for reading and for writing alike, so this one
    // set-up covers both.
    dir.write("notafolder", "x");
    SharedState s;
    variables(s, dir.file("notafolder"));
    EXPECT_EQ(s.aantalspelers, 2);
    EXPECT_EQ(s.player[6], "Player 6");
    EXPECT_EQ(dir.read("notafolder"), "x");

    // "data.ini" is a folder: it cannot be read and is never written over.
    test::TempDir dir2;
    // The folder around it is writable here, so only the kind of "data.ini" stands in the way of a
    // write.
    std::filesystem::create_directory(dir2.file("data.ini"));
    SharedState t;
    variables(t, dir2.str());
    EXPECT_TRUE(std::filesystem::is_directory(dir2.file("data.ini")));
    EXPECT_EQ(t.taal, 1);
}

TEST(Variables, HalfWrittenFileKeepsWhatItHolds) {
    test::TempDir dir;
    // A missing closing quote does not count as damage. If the file were set aside, player1 would
    // read "Player 1". The cut line still counts as a key, so 16 are added to the two present.
    dir.write("data.ini", "[player]\nplayer1 = \"Anna\"\nplayer2 = \"Br");  // cut off mid-line
    SharedState s;
    variables(s, dir.str());
    EXPECT_EQ(s.player[1], "Anna");
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
}

TEST(SettingsText, NamesRoundTripAcrossARestartWhateverTheyHold) {
    test::TempDir dir;
    // Each name attacks a different weak spot of a line-based format: outer blanks that trimming
    // would eat, line ends, quotes, bytes that are not UTF-8, and a literal \x00 that must not
    // come back as a NUL. The s suffix keeps the text after the real NUL, where a plain literal
    // would end.
    const std::string names[] = {
        "  blanks around  ", "line\nbreak and cr\r\nlf", "nul\0inside \"quoted\""s, "bad \xFF\xC3 bytes \\x00",
        "emoji \xF0\x9F\x8D\xBA # = ;", std::string(kMaxNameBytes, 'W'),  // the longest the set-up takes
    };
    {
        // As the start button stores them.
        SettingsFile file(dir.str());
        // Seats run from 1 to 6 while the names array starts at 0, hence the seat - 1.
        for (int seat = 1; seat <= kSeats; ++seat) file.writeText("player", seatKey("player", seat), names[seat - 1]);
        ASSERT_TRUE(file.close());
    }
    SharedState s;
    variables(s, dir.str());
    for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(s.player[seat], names[seat - 1]) << "seat " << seat;
    const std::string stored = dir.read("data.ini");
    EXPECT_EQ(iniTextFault(stored), "") << "the game writes clean text";
    // Counts the lines that are neither blank nor a section header. countKeys would be wrong here,
    // as the name of seat 5 holds " = " itself. A line break stored raw in the name of seat 2
    // would push the number above 18.
    int keyLines = 0;
    std::istringstream lines(stored);
    for (std::string l; std::getline(lines, l);) keyLines += !l.empty() && l[0] != '[';
    EXPECT_EQ(keyLines, 18) << "one line a key";
    // Reading and writing must be exact opposites. If a start encoded a stored name once more, the
    // file would change with every restart.
    SharedState again;
    variables(again, dir.str());
    EXPECT_EQ(dir.read("data.ini"), stored) << "a second start changes nothing";
}

TEST(SettingsText, NamesStoredByEarlierVersionsReadTheSame) {
    test::TempDir dir;
    // Quoted as before, one that lost its closing quote to a NUL, one edited by hand.
    dir.write("data.ini", "[player]\nplayer1 = \"C:\\new\\x41\"\nplayer2 = \"Anna\nplayer3 = Bram \n"
                          "player4 = \"say \"hi\"\"\n");
    SharedState s;
    variables(s, dir.str());
    // The outer quotes go, but the backslashes stay as they are: \x41 must not turn into "A", and
    // \n must not become a line break. Any escape used for newly written names has to be told
    // apart from such older text.
    EXPECT_EQ(s.player[1], "C:\\new\\x41");
    // Quotes are removed only as a pair, so a lone opening quote remains part of the name.
    EXPECT_EQ(s.player[2], "\"Anna");
    EXPECT_EQ(s.player[3], "Bram");
    EXPECT_EQ(s.player[4], "say \"hi\"");
}

TEST(Variables, ADamagedFileIsKeptWholeAndAFreshOneWritten) {
    const std::string complete = kCompleteFile;
    const std::string cases[] = {
        complete.substr(0, 40) + '\0' + complete.substr(40),           // one NUL byte
        "\xEF\xBB\xBF\xEF\xBB\xBF" + complete,                         // a doubled byte-order mark
        [&] {                                                          // UTF-16 with its mark
            std::string u = "\xFF\xFE";
            // The braces build a string of exactly two characters, so the zero byte is kept. That
            // makes each ASCII letter a little-endian UTF-16 unit, in line with the mark FF FE.
            for (char c : complete) u += std::string{c, '\0'};
            return u;
        }(),
        "[player]\nplayer1 = \"Anna\xE9\"\n",                          // Latin-1, not UTF-8
        "my shopping list\nbeer\n",                                    // not INI at all
    };
    for (const auto& damaged : cases) {
        test::TempDir dir;
        dir.write("data.ini", damaged);
        SharedState s;
        testing::internal::CaptureStderr();
        variables(s, dir.str());
        const std::string said = testing::internal::GetCapturedStderr();
        // Several cases still hold a readable player1 = "Anna" and pauze = 1. Neither may be used:
        // nothing is salvaged from a file that is set aside.
        EXPECT_EQ(s.player[1], "Player 1") << "the game runs on its defaults";
        EXPECT_EQ(s.pauze, 0);
        EXPECT_EQ(countKeys(dir.read("data.ini")), 18) << "a fresh file, so later settings can be stored";
        std::vector<std::string> kept = filesBesideTheLock(dir);
        // With the fresh file taken out, exactly one name may remain: the copy that was set aside.
        std::erase(kept, "data.ini");
        ASSERT_EQ(kept.size(), 1u) << said;
        // rfind with position 0 can only match at the very start, so this is a prefix test. The
        // part after the dash is not fixed.
        EXPECT_EQ(kept[0].rfind("data.ini.damaged-", 0), 0u) << kept[0];
        EXPECT_EQ(dir.read(kept[0]), damaged) << "kept byte for byte";
        EXPECT_NE(said.find(kept[0]), std::string::npos) << "stderr says where: " << said;
        // The fresh file is clean, so the next start leaves everything alone.
        const std::string fresh = dir.read("data.ini");
        SharedState again;
        variables(again, dir.str());
        EXPECT_EQ(dir.read("data.ini"), fresh);
        // Still the fresh file and one damaged copy; a second copy would mean that the game's own
        // output was judged damaged.
        EXPECT_EQ(filesBesideTheLock(dir).size(), 2u);
    }
}

TEST(Variables, AFifoOrADeviceIsNeitherReadNorWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // A plain open of a FIFO for reading waits for a writer that never comes, and /dev/zero never
    // reaches an end. The third is a regular file one byte above the cap, grown by resizing so
    // that its contents need not be written.
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to the zero device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a sparse file above the cap",
         [](const std::string& p) {
             std::ofstream{p};
             std::filesystem::resize_file(p, kMaxStoredFileBytes + 1);
         }},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.file("data.ini");
        c.make(path);
        // symlink_status looks at the link itself. status would follow it and report the device,
        // and a link replaced by something else could go unnoticed.
        const auto kindBefore = std::filesystem::symlink_status(path).type();
        // The start runs in a child process, so a hang or a crash ends the child and not the whole
        // test run. A true result comes back as exit code 0.
        const test::ChildEnd end = test::runInChild([&] {
            SharedState s;
            variables(s, dir.str());
            return s.aantalspelers == 2 && s.player[1] == "Player 1" && s.taal == 1;
        }, 10);
        EXPECT_TRUE(end.exited) << c.what << ": the start hung or crashed";
        EXPECT_EQ(end.code, 0) << c.what << ": the game runs on its defaults";
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kindBefore) << c.what;
        // Such an entry is not moved aside as a damaged file is: it stays under its own name and
        // nothing appears beside it.
        EXPECT_EQ(filesBesideTheLock(dir), std::vector<std::string>{"data.ini"}) << c.what;
    }
}

TEST(SettingsText, AFileTooLargeToReadBackIsNotWritten) {
    test::TempDir dir;
    dir.write("data.ini", kCompleteFile);
    {
        SettingsFile file(dir.str());
        // The value alone is as large as the cap, so with its key and the other 17 entries the
        // file is sure to exceed it.
        file.writeText("player", "player1", std::string(kMaxStoredFileBytes, 'x'));
        testing::internal::CaptureStderr();
        // The refusal shows up in close(), not in writeText, so a caller has to look at the result
        // of close() to know whether its values were stored.
        EXPECT_FALSE(file.close());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not written"), std::string::npos);
    }
    EXPECT_EQ(dir.read("data.ini"), kCompleteFile) << "the old file stays, and the next start reads it";
}

TEST(Variables, ARewriteKeepsTheFileMode) {
    test::TempDir dir;
    // One key of 18, so the start is forced to write. With a complete file nothing would be
    // rewritten and the test would prove nothing.
    dir.write("data.ini", "[player]\nplayer1 = \"Anna\"\n");
    ::chmod(dir.file("data.ini").c_str(), 0600);
    SharedState s;
    variables(s, dir.str());
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("data.ini").c_str(), &st), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a private file stays private";
}

TEST(Variables, AWriteThatFailsOrStopsAtAnyStepLeavesAWholeFile) {
    const std::string before = "[player]\nplayer1 = \"Anna\"\n";
    // Walks through all write steps by number, which needs WriteStep to count up from 0 without
    // gaps and syncFolder to be its last value. A step added after syncFolder would go untested.
    for (int broken = 0; broken <= static_cast<int>(WriteStep::syncFolder); ++broken) {
        const auto step = static_cast<WriteStep>(broken);
        {
            test::TempDir dir;
            dir.write("data.ini", before);
            // Returning true makes that one step fail while the program lives on, so the writer
            // gets the chance to clean up after itself.
            WriteFaultScope fault([&](WriteStep s) { return s == step; });
            SharedState s;
            testing::internal::CaptureStderr();
            variables(s, dir.str());
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(s.player[1], "Anna");
            // Syncing the folder comes after the new file has taken its place, so a failure there
            // leaves the new contents. At each earlier step the old file must still stand.
            if (step != WriteStep::syncFolder) {
                EXPECT_EQ(dir.read("data.ini"), before) << "step " << broken;
            } else {
                EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
            }
            EXPECT_EQ(filesBesideTheLock(dir), std::vector<std::string>{"data.ini"});
        }
        {
            test::TempDir dir;
            dir.write("data.ini", before);
            // The same steps again, but now the program dies on the spot: _exit runs no
            // destructors, so nothing is tidied. Temporary files may remain, and for that reason
            // the folder's listing is not checked in this half.
            const test::ChildEnd end = test::runInChild([&] {
                WriteFaultScope fault([&](WriteStep s) {
                    if (s == step) ::_exit(3);
                    return false;
                });
                SharedState s;
                variables(s, dir.str());
                return true;
            });
            // Code 3 proves that the step was really reached; a write that skipped it would return
            // true and end with 0.
            EXPECT_EQ(end.code, 3);
            const std::string now = dir.read("data.ini");
            // Old or new are both fine, a mixture is not: the file must equal the old text or hold
            // all 18 keys without a fault.
            EXPECT_TRUE(now == before || (countKeys(now) == 18 && iniTextFault(now).empty())) << now;
        }
    }
}

// Ten programs on one data folder, each storing its own key at the same moment, as the
// options screen and the set-up screen do: after every round every key holds its
// program's value. Each program is a child of this one, released together through a pipe.
TEST(SettingsFile, ProgramsStoringTheirOwnKeysAtOnceLoseNone) {
    // The text flag picks writeText or writeNumber, and the matching read afterwards.
    struct Key {
        const char* section;
        const char* key;
        bool text;
    };
    const Key keys[] = {{"player", "player1", true}, {"player", "player2", true}, {"player", "player3", true},
                        {"player", "player4", true}, {"player", "player5", true}, {"player", "player6", true},
                        {"settings", "taal", false}, {"settings", "geluid", false}, {"settings", "vibr", false},
                        {"bord", "keuze", false}};
    test::TempDir dir;
    SharedState s;
    variables(s, dir.str());
    for (int round = 1; round <= 100; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (const Key& k : keys) {
            children.push_back(test::startChild([&] {
                // Every child inherits a copy of the pipe's write end and must close its own
                // first. The read ends only when no copy is left open, so a child that kept one
                // would wait forever.
                char c;
                ::close(gate[1]);
                (void)!::read(gate[0], &c, 1);  // returns when the parent closes the gate
                // Opened only after the gate, so that all ten programs contend for the file at
                // once.
                SettingsFile file(dir.str());
                // The value carries the round number, so a lost update shows as the value of the
                // round before and cannot pass by chance.
                if (k.text) file.writeText(k.section, k.key, "round " + std::to_string(round));
                else file.writeNumber(k.section, k.key, round);
                return file.close();
            }));
        }
        ::close(gate[0]);
        ::close(gate[1]);
        // All children have to be done before the file is read. Code 0 means that close() returned
        // true, so a value missing below was reported as stored and then lost.
        for (pid_t p : children) ASSERT_EQ(test::waitForChild(p).code, 0);
        IniStore ini;
        ini.open(dir.file("data.ini"));
        for (const Key& k : keys) {
            if (k.text) ASSERT_EQ(ini.readText(k.section, k.key, ""), "round " + std::to_string(round)) << k.key;
            else ASSERT_EQ(ini.readNumber(k.section, k.key, 0), round) << k.key << " in round " << round;
        }
    }
    // After 10 x 100 = 1000 writes there are still 18 keys: none dropped and none doubled.
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
}

// At the program's start the temporary files that writes cut short left of the game's
// own files go once they are a minute old; everything else stays: a younger one, a
// damaged file kept aside, another program's file, a name that only looks like one,
// and a link.
TEST(DataFolder, LeftoversOfCutShortWritesGoAtStart) {
    test::TempDir dir;
    // Each name is one of the game's own files, then .tmp- or .damaged-, then six letters or
    // digits.
    const std::vector<std::string> old = {"data.ini.tmp-a1B2c3", "pauze.dat.tmp-ZZ9zz9", "kaarten.json.tmp-000000",
                                          "stats.json.tmp-Qw3rTy", "kaarten.json.damaged-Empty0",
                                          "stats.json.damaged-Empty1"};
    // Each name fails one condition for removal. "a1B2c" has five characters instead of six,
    // ".bak" follows a valid ending, notes.txt is not the game's, and the two Young names are too
    // recent. The first name has the right form and age but is not empty.
    const std::vector<std::string> kept = {"data.ini.damaged-a1B2c3", "data.ini.tmp-Young1", "notes.txt.tmp-a1B2c3",
                                           "data.ini.tmp-a1B2c", "data.ini.tmp-a1B2c3.bak", "pauze.dat.tmp-LiNk00",
                                           "pauze.dat", "data.ini", "data.ini.damaged-Young2", "notes.txt.damaged-Empty3"};
    // A set-aside name that a kill left empty, between claiming it and moving the damaged
    // file there, goes as a temporary file does; one that holds a file always stays.
    for (const auto& name : old) dir.write(name, name.find(".damaged-") != std::string::npos ? "" : "half a write");
    // "data.ini" gets the complete file, so the start neither sets it aside nor rewrites it. The
    // Empty and Young2 names stay empty, so only their owner or their age protects them.
    for (const auto& name : kept)
        if (name != "pauze.dat.tmp-LiNk00")
            dir.write(name, name == "data.ini" ? kCompleteFile : name.find("Empty") != std::string::npos || name.find("Young2") != std::string::npos ? "" : "keep me");
    std::filesystem::create_symlink(dir.file("pauze.dat"), dir.file("pauze.dat.tmp-LiNk00"));
    const auto twoMinutesAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const auto& name : old) std::filesystem::last_write_time(dir.file(name), twoMinutesAgo);
    // Setting the time follows a link and would change "pauze.dat" instead, so the link is left
    // out along with the two young files.
    for (const auto& name : kept)
        if (name != "data.ini.tmp-Young1" && name != "pauze.dat.tmp-LiNk00" && name != "data.ini.damaged-Young2")
            std::filesystem::last_write_time(dir.file(name), twoMinutesAgo);

    Services services;
    services.dataDir = dir.str();
    Game game(services);
    game.world.start();
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    // Compares the whole listing, so a file removed by mistake and one left behind both fail.
    EXPECT_EQ(filesBesideTheLock(dir), expected);
    EXPECT_EQ(dir.read("data.ini.damaged-a1B2c3"), "keep me");

    // The rasterised art's cache folder holds only the game's own entries: the temporary
    // file of any of them goes once a minute old.
    const std::string cache = dir.file("art");
    std::filesystem::create_directory(cache);
    // These entries have no fixed list of names, unlike those in the data folder, so the ending
    // alone decides. Only the first two are aged below, which leaves the Young2 file under a
    // minute old.
    for (const char* name : {"3f9a0c-96x96.png", "3f9a0c-96x96.png.tmp-Ab12Cd", "77e1b2-1920x1080.png.tmp-Young2"})
        dir.write(std::string("art/") + name, "pixels");
    for (const char* name : {"3f9a0c-96x96.png", "3f9a0c-96x96.png.tmp-Ab12Cd"})
        std::filesystem::last_write_time(cache + "/" + name, twoMinutesAgo);
    tidyArtCache(dir.str(), cache);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(cache)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"3f9a0c-96x96.png", "77e1b2-1920x1080.png.tmp-Young2"}));
}

// A link named "data.ini" or "pauze.dat" stays a link: the file it leads to is replaced,
// in its own folder, whether the link is absolute or relative.
TEST(StoredFileLinks, ALinkIsKeptAndTheFileItLeadsToReplaced) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("elsewhere"));
    dir.write("elsewhere/settings.ini", "[settings]\ntaal = 2\n");
    dir.write("elsewhere/game.dat", "old game");
    std::filesystem::create_symlink(dir.file("elsewhere/settings.ini"), dir.file("data.ini"));
    // A relative target counts from the folder that holds the link, not from the working
    // directory, so a writer that resolves the link itself must join the two.
    std::filesystem::create_symlink("elsewhere/game.dat", dir.file("pauze.dat"));
    SharedState s;
    variables(s, dir.str());
    EXPECT_EQ(s.taal, 2) << "read through the link";
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("data.ini")));
    EXPECT_EQ(countKeys(dir.read("elsewhere/settings.ini")), 18) << "the defaults went into the file it leads to";

    Storage storage(dir.str());
    std::string error;
    // Storage::write returns 0 for a failure and another number for success, the reverse of many C
    // calls.
    ASSERT_NE(storage.write("pauze.dat", "new game", error), 0) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("pauze.dat")));
    EXPECT_EQ(dir.read("elsewhere/game.dat"), "new game");
    // The target's folder is listed and not the data folder, since a file is replaced from a
    // temporary one in its own folder.
    std::vector<std::string> there;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("elsewhere"))) there.push_back(e.path().filename());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"game.dat", "settings.ini"})) << "no temporary file is left";
}

// A link that leads nowhere, or to a folder, is treated as anything that is not a regular
// file: the game runs on its defaults and writes nothing over it or where it leads.
TEST(StoredFileLinks, ALinkToNothingOrToAFolderIsNeitherReadNorWrittenOver) {
    // The first target lacks even its parent folder, the second exists but is no file.
    for (const char* target : {"nowhere/settings.ini", "a-folder"}) {
        test::TempDir dir;
        std::filesystem::create_directory(dir.file("a-folder"));
        std::filesystem::create_symlink(dir.file(target), dir.file("data.ini"));
        std::filesystem::create_symlink(dir.file(target), dir.file("pauze.dat"));
        SharedState s;
        testing::internal::CaptureStderr();
        variables(s, dir.str());
        Storage storage(dir.str());
        std::string error;
        EXPECT_EQ(storage.write("pauze.dat", "a game", error), 0) << target;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.player[1], "Player 1") << target;
        EXPECT_EQ(s.taal, 1) << target;
        for (const char* name : {"data.ini", "pauze.dat"}) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << target;
            // Comparing the stored target catches a link that was replaced by another link, which
            // is_symlink alone would miss.
            EXPECT_EQ(std::filesystem::read_symlink(dir.file(name)), dir.file(target)) << target;
        }
        // A write must not create the missing folder to make the link lead somewhere.
        EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere"))) << target;
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("a-folder"))) << target;
    }
}

// The file a link leads to lies in a folder the program may not write: the write fails
// as in a read-only data folder, and neither the link nor the file changes. (Run as an
// unprivileged user when the tests run as root, who may write anywhere.)
TEST(StoredFileLinks, AFileInAFolderThatCannotBeWrittenIsLeftAsItIs) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("locked"));
    dir.write("locked/settings.ini", "[settings]\ntaal = 2\n");
    // The modes set next leave one obstacle: the data folder stays open to all, but "locked" takes
    // no new files. The settings file itself is writable, so a fallback that wrote into it
    // directly would succeed and be caught by the last check.
    std::filesystem::create_symlink(dir.file("locked/settings.ini"), dir.file("data.ini"));
    ::chmod(dir.str().c_str(), 0777);
    ::chmod(dir.file("locked").c_str(), 0555);
    ::chmod(dir.file("locked/settings.ini").c_str(), 0666);
    // Giving up root cannot be undone, so it happens in a child and the test program keeps its
    // rights.
    const test::ChildEnd end = test::runInChild([&] {
        // The group goes first, because after setuid the process may no longer change it. If
        // either call fails the child returns false, so the test fails instead of running as root,
        // for whom the modes do not count.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
        SharedState s;
        testing::internal::CaptureStderr();
        variables(s, dir.str());
        const std::string said = testing::internal::GetCapturedStderr();
        return s.taal == 2 && said.find("settings not stored") != std::string::npos;
    });
    ::chmod(dir.file("locked").c_str(), 0755);
    EXPECT_EQ(end.code, 0) << "the values read are used and the failed write is said";
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("data.ini")));
    EXPECT_EQ(dir.read("locked/settings.ini"), "[settings]\ntaal = 2\n");
}

// Where the folder's lock cannot be had (here "tapkeizer.lock" is a link that leads
// nowhere, as it could be another user's file this one may not open), no writer goes on
// without it: each refuses and reports it as any failed write, and the game plays on.
TEST(FolderLock, WhereTheLockCannotBeHadEveryWriteIsRefused) {
    test::Driver d(3, std::string(kCompleteFile));
    d.start(screens::kBoard);
    d.frames(2);
    d.tap("dobbelsteen");
    d.frames(8);
    std::filesystem::remove(d.dir.file(kFolderLockName));
    std::filesystem::create_symlink(d.dir.file("nowhere"), d.dir.file(kFolderLockName));
    EXPECT_FALSE(FolderLock(d.dir.str()).held());
    EXPECT_FALSE(FolderLock(d.dir.str()).error().empty());
    // Taken after the lock was swapped for a link, so that the comparison at the end covers only
    // what the writers do.
    const std::string settings = d.dir.read("data.ini");
    const std::vector<std::string> before = filesBesideTheLock(d.dir);

    SettingsFile file(d.dir.str());
    // The file holds taal = 2, so a write that slipped through would show up in the comparison
    // below.
    file.writeNumber("settings", "taal", 1);
    EXPECT_FALSE(file.close()) << "settings";
    std::string error;
    // For the snapshot and the house cards 0 stands for refused. The error text is checked only
    // after the first of them, since the same string is used again and would still be filled.
    EXPECT_EQ(writeSnapshot(d.world(), error), 0) << "snapshot";
    EXPECT_FALSE(error.empty());
    HouseCards cards = loadHouseCards(d.world().storage());
    // A card is added so that there is something new to store.
    cards.pack.cards.push_back({HouseKind::drinken, 0, "Proost"});
    EXPECT_EQ(storeHouseCards(d.world().storage(), cards, error), 0) << "house cards";
    // The booking has no error result here: nothing earned is how the refusal shows to the caller.
    EXPECT_TRUE(bookFinishedGame(d.world(), 1).earned.empty()) << "stats";
    d.key(Key::back);
    EXPECT_EQ(d.world().screenName(), screens::kPause) << "the game plays on";
    EXPECT_EQ(pauseSnapshotTicket(d.world()), 0);

    EXPECT_EQ(d.dir.read("data.ini"), settings);
    EXPECT_EQ(filesBesideTheLock(d.dir), before) << "nothing written, nothing removed";
}

// A toggle whose value could not be stored says so on its screen, once, and shows the
// value the file still holds; one stored says nothing.
TEST(OptionsScreen, AToggleThatWasNotStoredSaysSoAndShowsWhatIsStored) {
    // Runs once for each language, so the message must be present in all three catalogues and
    // follow the language in the state, not the taal = 2 in the file.
    for (double taal : {1.0, 2.0, 3.0}) {
        test::Driver d(3, std::string(kCompleteFile));
        d.start(screens::kOptions);
        d.state().taal = taal;
        d.frames(1);
        const double stored = d.state().vibr;
        {
            // Only the write step fails, and only inside this block. When the scope ends, the
            // second tap further down can store its value.
            WriteFaultScope full([](WriteStep step) { return step == WriteStep::write; });
            d.tap("vibratie_onoff");
        }
        EXPECT_EQ(d.state().vibr, stored) << "the toggle shows a value that was not stored";
        auto* c = d.first<OptionsController>();
        ASSERT_NE(c, nullptr);
        test::RecordingCanvas canvas;
        d.game->draw(canvas);
        EXPECT_TRUE(canvas.drewText(catalogOr(taal, 2).settingNotStored)) << taal;
        d.frames(150);
        // A fresh canvas, because the first one still holds the message from the earlier drawing.
        test::RecordingCanvas later;
        d.game->draw(later);
        EXPECT_FALSE(later.drewText(catalogOr(taal, 2).settingNotStored)) << "said once, then gone";
        // The same toggle now works: the value changes and the mark for a failed store is back at
        // 0.
        d.tap("vibratie_onoff");
        EXPECT_NE(d.state().vibr, stored);
        EXPECT_EQ(c->nietbewaard, 0);
    }
}

}  // namespace
}  // namespace tk
