#pragma once
// What the fuzz targets share: a data folder of their own, emptied for each input, and a
// way to keep the game's notes on stderr out of the fuzzer's log.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/frontend.h"

namespace tk::fuzz {

// Stops the run with a message: the fuzzer reports it as a crash, with the input.
[[noreturn]] inline void fail(const std::string& why) {
    ::dprintf(2, "fuzz check failed: %s\n", why.c_str());  // past a silenced stderr
    std::abort();
}

inline void check(bool ok, const std::string& why) {
    if (!ok) fail(why);
}

class DataDir {
public:
    DataDir() {
        path_ = std::filesystem::temp_directory_path() / ("tapkeizer-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void clear() const {
        for (const auto& e : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(e.path());
    }
    std::string str() const { return path_.string(); }
    // A game's services on this folder with a fixed seed, so an input always plays alike.
    Services services() const {
        Services s;
        s.dataDir = str();
        s.clockSeed = [] { return 7; };
        return s;
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

// While alive, the game's notes on stderr go nowhere. Only the stream is swapped, not
// the descriptor, so a sanitizer's or the fuzzer's report of a crash is still seen.
class QuietStderr {
public:
    QuietStderr() : saved_(stderr), null_(std::fopen("/dev/null", "w")) {
        if (null_) stderr = null_;
    }
    ~QuietStderr() {
        stderr = saved_;
        if (null_) std::fclose(null_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::FILE* saved_;
    std::FILE* null_;
};

}  // namespace tk::fuzz
