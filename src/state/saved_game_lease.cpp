#include "state/saved_game_lease.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>

#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "engine/world.h"

namespace tk {

namespace {

constexpr const char* kHeader = "tapkeizer-lease 1";
constexpr std::size_t kMaxLeaseBytes = 4096;

struct Holder {
    long long pid = 0;
    unsigned long long start = 0;  // clock ticks after the boot, 0 where the system does not tell
    std::string boot;              // the boot's identifier, empty where the system does not tell
    bool operator==(const Holder&) const = default;
};

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A process's start time from /proc/PID/stat (its 22nd field, counted past the name in
// brackets, which may itself hold spaces or brackets); 0 when it cannot be read.
unsigned long long startTimeOf(long long pid) {
    const std::string stat = firstLineOf("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

// This program, worked out afresh in every process (a forked child is another holder),
// and once per thread, so the simulator's threads share nothing.
Holder self() {
    thread_local Holder cached;
    const long long pid = ::getpid();
    if (cached.pid != pid) cached = {pid, startTimeOf(pid), firstLineOf("/proc/sys/kernel/random/boot_id")};
    return cached;
}

std::string leaseText(const Holder& h) {
    return std::string(kHeader) + "\npid " + std::to_string(h.pid) + "\nstart " + std::to_string(h.start) + "\nboot " +
           h.boot + "\n";
}

// The holder a lease file names; false for no file, or one that is not a lease.
bool readHolder(const std::string& dataDir, Holder& h) {
    const FileRead file = readStoredFile(dataDir + "/" + kLeaseFileName, kMaxLeaseBytes);
    if (file.status != FileRead::Status::ok) return false;
    std::istringstream in(file.data);
    std::string header, pidKey, startKey, bootKey;
    if (!std::getline(in, header) || header != kHeader) return false;
    if (!(in >> pidKey >> h.pid >> startKey >> h.start) || pidKey != "pid" || startKey != "start") return false;
    in >> bootKey;
    if (bootKey != "boot") return false;
    std::getline(in >> std::ws, h.boot);
    return h.pid > 0;
}

// A holder that ended: another boot, no such process, or another process under its id.
bool lapsed(const Holder& h) {
    const Holder me = self();
    if (h.boot != me.boot) return true;
    if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return true;
    const unsigned long long start = startTimeOf(h.pid);
    return start != 0 && h.start != 0 && start != h.start;
}

}  // namespace

bool holdsSavedGameLease(const std::string& dataDir, const FolderLock& lock) {
    Holder h;
    return lock.held() && readHolder(dataDir, h) && h == self();
}

bool savedGameLeaseFree(const std::string& dataDir, const FolderLock& lock) {
    Holder h;
    return lock.held() && (!readHolder(dataDir, h) || h == self() || lapsed(h));
}

bool takeSavedGameLease(const std::string& dataDir) {
    const FolderLock lock(dataDir);
    if (holdsSavedGameLease(dataDir, lock)) return true;
    if (!savedGameLeaseFree(dataDir, lock)) return false;
    std::string error;
    if (writeFileAtomically(dataDir + "/" + kLeaseFileName, leaseText(self()), error)) return true;
    std::fprintf(stderr, "tapkeizer: the saved game's lease was not taken: %s\n", error.c_str());
    return false;
}

bool ownsSavedGame(World& world) {
    const FolderLock lock(world.dataDir());
    return holdsSavedGameLease(world.dataDir(), lock);
}

namespace {
// This program was told once that another one owns the folder's saved game.
struct NotKeepingSaid final : WorldPart {
    bool said = false;
};
}  // namespace

bool notKeepingSaid(World& world) { return world.part<NotKeepingSaid>().said; }

bool sayNotKeepingOnce(World& world) {
    if (notKeepingSaid(world) || ownsSavedGame(world)) return false;
    world.part<NotKeepingSaid>().said = true;
    return true;
}

void releaseSavedGameLease(const std::string& dataDir) {
    const FolderLock lock(dataDir);
    if (holdsSavedGameLease(dataDir, lock)) ::unlink((dataDir + "/" + kLeaseFileName).c_str());
}

}  // namespace tk
