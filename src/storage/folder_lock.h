#pragma once
// A lock on one data folder, held by one program at a time: the game's own files there
// ("data.ini", "kaarten.json", "stats.json") are read again, changed and written back
// while it is held, so two programs on one folder never lose each other's changes.
//
// An advisory lock (flock) on the file "tapkeizer.lock" in the folder; it goes with the
// object, or with the program if the program ends first. Locks of one folder never
// nest: a holder takes no second lock of the same folder.
// Where the lock file cannot be opened or locked (a read-only or missing folder, a link
// planted in its place, another user's file it may not read) there is no lock, and
// error() says why: a writer then writes nothing and reports it as a failed write, for
// a write without the lock could lose another program's change.
#include <string>

namespace tk {

inline constexpr const char* kFolderLockName = "tapkeizer.lock";

class FolderLock {
public:
    // Waits until the lock is free.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held; empty while it is.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace tk
