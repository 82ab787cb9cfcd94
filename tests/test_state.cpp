// The start-up routine and the settings file: first run, a complete file, a partial
// file, and files that are broken, edited by hand or cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "driver.h"
#include "platform/ini_store.h"
#include "state/pawn_colours.h"
#include "state/startup.h"

namespace tk {
namespace {

const char* kCompleteFile =
    "[player]\nplayer1 = \"Anna\"\nplayer2 = \"Bram\"\nplayer3 = \"Cas\"\nplayer4 = \"Dewi\"\n"
    "player5 = \"Eva\"\nplayer6 = \"Finn\"\n\n[settings]\naantalspelers = 4\ntaal = 2\ngeluid = 2\nvibr = 1\n\n"
    "[pauze]\npauze = 1\n\n[bord]\nkeuze = 3\n\n[dopjes]\nkleur1 = 8\nkleur2 = 7\nkleur3 = 6\nkleur4 = 5\n"
    "kleur5 = 4\nkleur6 = 3\n";

int countKeys(const std::string& ini) {
    int n = 0;
    for (std::size_t at = 0; (at = ini.find(" = ", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(Variables, FirstRunCreatesEveryKeyWithItsDefault) {
    test::TempDir dir;
    SharedState s;
    variables(s, dir.str());
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
    EXPECT_EQ(s.aantalspelers, 2);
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

TEST(Variables, CompleteFileIsReadAndNotChanged) {
    test::TempDir dir;
    dir.write("data.ini", kCompleteFile);
    const auto before = std::filesystem::last_write_time(dir.file("data.ini"));
    SharedState s;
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
    dir.write("data.ini", "[player]\nplayer2 = \"Zoë\"\n[settings]\ntaal = 2\naantalspelers = 5\n");
    SharedState s;
    variables(s, dir.str());
    const std::string after = dir.read("data.ini");
    EXPECT_EQ(countKeys(after), 18);
    EXPECT_EQ(s.player[2], "Zoë");
    EXPECT_EQ(s.player[1], "Player 1");
    EXPECT_EQ(s.taal, 2);
    EXPECT_EQ(s.aantalspelers, 5);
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
    const Case cases[] = {{"abc", 2}, {"nan", NAN}, {"1e308", 1e308}, {"-3", -3}, {"9", 9}, {"2.5", 2.5}};
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write("data.ini", std::string("[settings]\naantalspelers = ") + c.value + "\n");
        SharedState s;
        variables(s, dir.str());
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(s.aantalspelers)) << c.value;
        else EXPECT_EQ(s.aantalspelers, c.expected) << c.value << " (a text reads as the default)";
        EXPECT_NE(dir.read("data.ini").find(std::string("aantalspelers = ") + c.value), std::string::npos)
            << "the stored value is left alone";
    }
}

TEST(Variables, UnwritableOrUnreadableFileLeavesTheGameOnItsDefaults) {
    // The data folder is a plain file: nothing can be read or written there.
    test::TempDir dir;
    dir.write("notafolder", "x");
    SharedState s;
    variables(s, dir.file("notafolder"));
    EXPECT_EQ(s.aantalspelers, 2);
    EXPECT_EQ(s.player[6], "Player 6");
    EXPECT_EQ(dir.read("notafolder"), "x");

    // "data.ini" is a folder: it cannot be read and is never written over.
    test::TempDir dir2;
    std::filesystem::create_directory(dir2.file("data.ini"));
    SharedState t;
    variables(t, dir2.str());
    EXPECT_TRUE(std::filesystem::is_directory(dir2.file("data.ini")));
    EXPECT_EQ(t.taal, 1);
}

TEST(Variables, HalfWrittenFileKeepsWhatItHolds) {
    test::TempDir dir;
    dir.write("data.ini", "[player]\nplayer1 = \"Anna\"\nplayer2 = \"Br");  // cut off mid-line
    SharedState s;
    variables(s, dir.str());
    EXPECT_EQ(s.player[1], "Anna");
    EXPECT_EQ(countKeys(dir.read("data.ini")), 18);
}

TEST(SettingsText, NamesSurviveTheFileWhateverTheyHold) {
    test::TempDir dir;
    const std::string names[] = {"  blanks around  ", "#hash#", "emoji \xF0\x9F\x8D\xBA", "\"quoted\"", "a = b"};
    {
        IniStore ini;
        ini.open(dir.file("data.ini"));
        for (int i = 0; i < 5; ++i) ini.writeText("player", seatKey("player", i + 1), names[i]);
        ini.writeText("player", "player6", "line\nbreak");
        ASSERT_TRUE(ini.close());
    }
    IniStore ini;
    ini.open(dir.file("data.ini"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ini.readText("player", seatKey("player", i + 1), ""), names[i]);
    EXPECT_EQ(ini.readText("player", "player6", ""), "line break") << "one line per key";
}

}  // namespace
}  // namespace tk
