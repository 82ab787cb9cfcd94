// Stored files: the atomic writer (faults and crashes at every step, programs writing at
// once, modes and planted links), the reader's refusals, and the INI text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "child_process.h"
#include "driver.h"
#include "storage/atomic_file.h"
#include "storage/ini_store.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<std::string> filesIn(const test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

constexpr WriteStep kSteps[] = {WriteStep::create, WriteStep::write, WriteStep::sync, WriteStep::rename,
                                WriteStep::syncFolder};

TEST(AtomicFile, KeepsTheModeAndFollowsNoPlantedLink) {
    test::TempDir dir;
    const std::string path = dir.file("pauze.dat");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, "first", error)) << error;
    ::chmod(path.c_str(), 0640);
    // A link where a fixed temporary name would be must not lead the write elsewhere.
    dir.write("victim", "keep me");
    fs::create_symlink(dir.file("victim"), path + ".tmp");
    ASSERT_TRUE(writeFileAtomically(path, "second", error)) << error;
    EXPECT_EQ(dir.read("pauze.dat"), "second");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(dir.read("victim"), "keep me");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"pauze.dat", "pauze.dat.tmp", "victim"}));
}

TEST(AtomicFile, AFaultAtAnyStepLeavesTheOldFileOrTheNewOne) {
    for (const WriteStep broken : kSteps) {
        test::TempDir dir;
        const std::string path = dir.file("pauze.dat");
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, "old and complete", error));
        bool ok = false;
        {
            WriteFaultScope fault([&](WriteStep s) { return s == broken; });
            ok = writeFileAtomically(path, "new and complete, and longer", error);
        }
        const int at = static_cast<int>(broken);
        if (broken == WriteStep::syncFolder) {
            // Once renamed the new file is in place; there is nothing to undo.
            EXPECT_TRUE(ok);
            EXPECT_EQ(dir.read("pauze.dat"), "new and complete, and longer");
        } else {
            EXPECT_FALSE(ok) << "step " << at;
            EXPECT_FALSE(error.empty()) << "step " << at;
            EXPECT_EQ(dir.read("pauze.dat"), "old and complete") << "step " << at;
        }
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"pauze.dat"}) << "no temporary file is left, step " << at;
    }
    // The scope is gone: writes work again.
    test::TempDir dir;
    std::string error;
    EXPECT_TRUE(writeFileAtomically(dir.file("x"), "y", error)) << error;
}

TEST(AtomicFile, ACrashAtAnyStepLeavesTheOldFileOrTheNewOne) {
    for (const WriteStep crash : kSteps) {
        test::TempDir dir;
        const std::string path = dir.file("pauze.dat");
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, "old and complete", error));
        const test::ChildEnd end = test::runInChild([&] {
            WriteFaultScope fault([&](WriteStep s) {
                if (s == crash) ::_exit(3);
                return false;
            });
            std::string e;
            writeFileAtomically(path, "new and complete, and longer", e);
            return true;
        });
        EXPECT_TRUE(end.exited && end.code == 3) << "the child stopped inside the write";
        const std::string now = dir.read("pauze.dat");
        EXPECT_TRUE(now == "old and complete" || now == "new and complete, and longer") << now;
        if (crash <= WriteStep::rename) {
            EXPECT_EQ(now, "old and complete");
        }
    }
}

TEST(AtomicFile, ProgramsWritingAtOnceNeverLoseTheFile) {
    // Six programs released together, each replacing the same file with its own text.
    test::TempDir dir;
    const std::string path = dir.file("pauze.dat");
    for (int round = 0; round < 20; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            children.push_back(test::startChild([&, i] {
                char c;
                ::close(gate[1]);
                (void)!::read(gate[0], &c, 1);  // returns when the parent closes the gate
                std::string e;
                return writeFileAtomically(path, std::string(4000, static_cast<char>('a' + i)), e);
            }));
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t p : children) EXPECT_EQ(test::waitForChild(p).code, 0);
        const std::string now = dir.read("pauze.dat");
        ASSERT_EQ(now.size(), 4000u) << "round " << round;
        EXPECT_EQ(now, std::string(4000, now[0])) << "one writer's whole text";
    }
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"pauze.dat"});
}

// The umask this program started with, read here the plain way while nothing else runs.
const mode_t kUmaskAtStart = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

TEST(AtomicFile, ThreadsWritingAtOnceGiveEveryNewFileTheModeOfThePlainCreate) {
    // Eight threads, each writing fresh files as fast as it can. umask() is one setting
    // for the whole process: a write that set it for a moment would hand its mask to the
    // files other threads create meanwhile, or leave it changed for good. Every file must
    // get the mode of one written alone beforehand, and the umask must stay as it was.
    test::TempDir dir;
    constexpr int kThreads = 8, kFilesEach = 150;
    const test::ChildEnd end = test::runInChild([&] {
        ::umask(027);
        std::string e;
        if (!writeFileAtomically(dir.file("alone"), "x", e)) return false;
        std::vector<std::thread> threads;
        std::atomic<int> failed{0};
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kFilesEach; ++i) {
                    std::string error;
                    const std::string name = "f" + std::to_string(t) + "-" + std::to_string(i);
                    if (!writeFileAtomically(dir.file(name), "x", error)) ++failed;
                }
            });
        }
        for (auto& th : threads) th.join();
        return failed == 0 && ::umask(022) == 027;
    }, 120);
    EXPECT_TRUE(end.exited && end.code == 0) << "every write worked and the umask is still 027";
    const mode_t expected = modeOf(dir.file("alone"));
    // 027 when the child's write was the first of this process, the mask it started
    // with when an earlier test wrote first.
    EXPECT_TRUE(expected == 0640 || expected == (0666 & ~kUmaskAtStart)) << std::oct << expected;
    int wrong = 0, seen = 0;
    for (const auto& e : fs::directory_iterator(dir.str())) {
        ++seen;
        const mode_t mode = modeOf(e.path().string());
        if (mode == expected) continue;
        if (++wrong <= 3) ADD_FAILURE() << e.path().filename() << " has mode " << std::oct << mode << ", not " << expected;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(seen, kThreads * kFilesEach + 1);
}

TEST(StoredFileReader, RefusesWhatIsNotARegularFileOfASaneSize) {
    test::TempDir dir;
    ::mkfifo(dir.file("fifo").c_str(), 0644);
    fs::create_symlink("/dev/zero", dir.file("zero"));
    fs::create_directory(dir.file("folder"));
    {
        std::ofstream big(dir.file("big"));  // sparse: no disk is used
    }
    fs::resize_file(dir.file("big"), kMaxStoredFileBytes + 1);
    dir.write("small", "[a]\nb = 1\n");
    fs::create_symlink(dir.file("small"), dir.file("link"));
    struct Case {
        const char* name;
        FileRead::Status status;
    };
    const Case cases[] = {
        {"fifo", FileRead::Status::refused},  {"zero", FileRead::Status::refused},
        {"folder", FileRead::Status::refused}, {"big", FileRead::Status::refused},
        {"none", FileRead::Status::missing},  {"small", FileRead::Status::ok},
        {"link", FileRead::Status::ok},
    };
    // In a child under a time limit: a reader that blocks or reads on and on fails here.
    for (const auto& c : cases) {
        const test::ChildEnd end = test::runInChild([&] {
            const FileRead r = readStoredFile(dir.file(c.name));
            return r.status == c.status && (r.status != FileRead::Status::ok) == !r.error.empty() &&
                   (r.status != FileRead::Status::ok || r.data == "[a]\nb = 1\n");
        }, 10);
        EXPECT_TRUE(end.exited) << c.name << " hung or crashed the reader";
        EXPECT_EQ(end.code, 0) << c.name;
    }
    EXPECT_EQ(readStoredFile(dir.file("small"), 4).status, FileRead::Status::refused) << "the cap is a parameter";
}

TEST(StoredFileCaps, AFileExactlyAtTheCapIsReadAndWrittenAndOneByteMoreIsNot) {
    test::TempDir dir;
    dir.write("at", "12345678");
    dir.write("over", "123456789");
    const FileRead at = readStoredFile(dir.file("at"), 8);
    EXPECT_EQ(at.status, FileRead::Status::ok);
    EXPECT_EQ(at.data, "12345678");
    EXPECT_EQ(readStoredFile(dir.file("over"), 8).status, FileRead::Status::refused);

    // The INI store writes up to the same cap it reads with. The size of its file for a
    // value of one byte tells how long a value fills it exactly.
    std::size_t frame = 0;
    {
        IniStore probe;
        probe.open(dir.file("probe.ini"));
        probe.writeText("a", "b", "x");
        ASSERT_TRUE(probe.close()) << probe.lastError();
        frame = fs::file_size(dir.file("probe.ini")) - 1;
    }
    constexpr std::size_t kCap = 64;
    const std::string path = dir.file("data.ini");
    for (const std::size_t size : {kCap, kCap + 1}) {
        const std::string value(size - frame, 'v');
        IniStore ini(kCap);
        ini.open(path);
        ini.writeText("a", "b", value);
        const bool written = ini.close();
        EXPECT_EQ(written, size == kCap) << size << ": " << ini.lastError();
        ASSERT_EQ(fs::file_size(path), kCap) << "the file at the cap stays";
        IniStore again(kCap);
        again.open(path);
        EXPECT_EQ(again.found(), IniStore::Found::clean);
        EXPECT_EQ(again.readText("a", "b", ""), std::string(kCap - frame, 'v'));
    }
}

TEST(IniStore, ADamagedFileAnotherProgramReplacedMeanwhileIsLeftAlone) {
    for (const std::string replacement : {"[settings]\ntaal = 2\n", "another damaged text\n"}) {
        test::TempDir dir;
        const std::string path = dir.file("data.ini");
        dir.write("data.ini", "my shopping list\nbeer\n");
        IniStore ini;
        ini.open(path);
        ASSERT_EQ(ini.found(), IniStore::Found::damaged);
        ini.writeNumber("settings", "taal", 1);
        dir.write("data.ini", replacement);
        EXPECT_FALSE(ini.close()) << "the write reports that it did not happen";
        EXPECT_FALSE(ini.lastError().empty());
        EXPECT_EQ(ini.setAsideAs(), "");
        EXPECT_EQ(dir.read("data.ini"), replacement) << "the other program's file, byte for byte";
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"data.ini"}) << "nothing set aside";
    }
}

TEST(IniText, CleanTextAndWhatIsNot) {
    struct Case {
        std::string text;
        bool clean;
    };
    const Case cases[] = {
        {"", true},
        {"[player]\nplayer1 = \"Anna\"\n", true},
        {"\xEF\xBB\xBF[player]\r\nplayer1 = \"Zo\xC3\xAB\"\r\n", true},  // one byte-order mark, CR LF
        {"; a note\n# another\n\n  [bord]  \n keuze=3\n", true},
        {"[player]\nplayer2 = \"Br", true},  // cut off, but what is there is INI
        {"[player]\nplayer1 = \"An\0na\"\n"s, false},
        {"\xFF\xFE[\0p\0]\0"s, false},                            // UTF-16 with its mark
        {"[\0p\0l\0a\0y\0e\0r\0]\0"s, false},                     // UTF-16 without
        {"\xEF\xBB\xBF\xEF\xBB\xBF[player]\nplayer1 = 1\n", false},  // a doubled mark hides the section
        {"[player]\nplayer1 = \"\xC3\"\n", false},                 // a cut character
        {"[player]\nplayer1 = \"\xED\xA0\x80\"\n", false},         // a surrogate
        {"[player]\nplayer1 = \"\xC0\xAF\"\n", false},             // an overlong form
        {"shopping: beer, more beer\n", false},
        {"[player\nplayer1 = 1\n", false},
        {"[player] and more\n", false},
        {"= 3\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(iniTextFault(c.text).empty(), c.clean) << testing::PrintToString(c.text);
    EXPECT_NE(iniTextFault("[a]\nb = 1\nc\n").find("line 3"), std::string::npos) << "the fault names its line";
}

TEST(IniText, EveryTextRoundTripsAsCleanOneLineText) {
    const std::string texts[] = {
        "", "Anna", "  blanks  ", "\"", "\"quoted\"", "a\\b", "\\\"", "tab\there", "line\nbreak", "cr\rlf\r\n",
        "nul\0inside"s, "\0"s, "bad \xFF\xC3 bytes", "emoji \xF0\x9F\x8D\xBA", "bell\x07", "del\x7F", "\\x41",
    };
    for (const auto& t : texts) {
        const std::string stored = encodeIniText(t);
        EXPECT_EQ(decodeIniText(stored), t) << testing::PrintToString(t) << " stored as " << stored;
        EXPECT_TRUE(iniTextFault("[player]\nplayer1 = " + stored + "\n").empty()) << stored;
        EXPECT_EQ(stored.find_first_of("\r\n"s + '\0'), std::string::npos) << stored;
    }
    // Plain names keep the form every earlier file has.
    EXPECT_EQ(encodeIniText("Anna"), "\"Anna\"");
    EXPECT_EQ(encodeIniText("a\\b \"c\""), "\"a\\b \"c\"\"");
}

TEST(IniText, ValuesStoredBeforeReadAsTheyAlwaysDid) {
    // Earlier files quote every name and never escape; a name with a NUL lost its
    // closing quote, and a hand-edited one may have none.
    const std::pair<std::string, std::string> cases[] = {
        {"\"C:\\new\\tab\"", "C:\\new\\tab"}, {"\"abc", "\"abc"}, {"Anna", "Anna"}, {"\"a\"b\"", "a\"b"},
        {"\"\"", ""},  {"\"\\\"x\"", "\\\"x"}, {"\\\"bad\\q\"", "\\\"bad\\q\""}, {"\\\"", "\\\""},
    };
    for (const auto& [stored, text] : cases) EXPECT_EQ(decodeIniText(stored), text) << stored;
}

}  // namespace
}  // namespace tk
