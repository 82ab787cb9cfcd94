// The order of the system calls that make a write durable, seen from outside the writer:
// this program puts its own fsync and rename in front of the C library's and notes every
// call, with the file or folder it touched, before passing it on. The data must be on
// disk before the new name points at them, and the folder after that, or a power cut can
// leave an empty or a vanished file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "storage/atomic_file.h"

namespace {

bool recording = false;
std::vector<std::string> calls;

std::string pathOfFd(int fd) {
    char buf[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "?";
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    if (recording) calls.push_back("fsync " + pathOfFd(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (recording) calls.push_back("rename " + std::string(from) + " " + to);
    return real(from, to);
}

namespace {

TEST(WriteSteps, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    const std::filesystem::path dir =
        std::filesystem::canonical(std::filesystem::temp_directory_path()) / ("tapkeizer-steps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "pauze.dat").string();
    for (const bool replacing : {false, true}) {
        calls.clear();
        recording = true;
        std::string error;
        const bool ok = tk::writeFileAtomically(path, replacing ? "second" : "first", error);
        recording = false;
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(calls.size(), 3u) << testing::PrintToString(calls);
        const std::string temp = calls[0].substr(6);
        EXPECT_EQ(calls[0].rfind("fsync " + path + ".tmp-", 0), 0u) << "first the data: " << calls[0];
        EXPECT_EQ(calls[1], "rename " + temp + " " + path) << "then the name";
        EXPECT_EQ(calls[2], "fsync " + dir.string()) << "then the folder that holds the name";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
