#pragma once
// A lock on one data folder, held by one program at a time: the game's own files there
// ("data.ini", "kaarten.json", "stats.json") are read again, changed and written back
// while it is held, so two programs on one folder never lose each other's changes.
//
// An advisory lock (flock) on the file "tapkeizer.lock" in the folder; it goes with the
// object, or with the program if the program ends first. Locks of one folder never
// nest: a holder takes no second lock of the same folder.
// A folder where the lock file cannot be made (read-only, missing) gives no lock, and
// the holder goes on without one: nothing can be written there anyway.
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

private:
    int fd_ = -1;
};

}  // namespace tk
