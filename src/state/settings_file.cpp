/*
 * Keeps the data folder locked around one read, change and write of the INI file. The constructor
 * takes the lock before it reads, and close() stores the changes before it unlocks; the destructor
 * closes when no caller did.
 */
#include "state/settings_file.h"

#include <cstdio>

#include "state/saved_game_lease.h"

namespace tk {

SettingsFile::SettingsFile(const std::string& dataDir, Storage* storage) : dataDir_(dataDir), storage_(storage) {
    lock_.emplace(dataDir);
    ini_.open(dataDir + "/" + kSettingsFileName);
    if (ini_.found() == IniStore::Found::damaged) damage_ = ini_.lastError();
}

bool SettingsFile::writeSavedGameFlag(double v) {
    // closed_ is tested first because close() empties lock_, which must not be dereferenced after
    // that.
    if (closed_ || !holdsSavedGameLease(dataDir_, *lock_)) return false;
    writeNumber("pauze", "pauze", v);
    return true;
}

bool SettingsFile::savedGameFree() const { return !closed_ && savedGameLeaseFree(dataDir_, *lock_); }

SettingsFile::~SettingsFile() {
    if (!closed_) close();
}

bool SettingsFile::close() {
    closed_ = true;
    // Without the folder's lock another program's write could be lost: nothing is written.
    if (changed_ && !lock_->held()) {
        std::fprintf(stderr, "tapkeizer: settings not stored: %s\n", lock_->error().c_str());
        lock_.reset();
        changed_ = false;
        return false;
    }
    const bool stored = ini_.close();
    // Let go only after the store has closed, so no other program holding the lock comes between
    // this one's read and its write.
    lock_.reset();
    if (!ini_.setAsideAs().empty())
        std::fprintf(stderr, "tapkeizer: %s; it is kept whole as %s and a fresh one is written\n", damage_.c_str(),
                     ini_.setAsideAs().c_str());
    if (!stored) {
        std::fprintf(stderr, "tapkeizer: settings not stored: %s\n", ini_.lastError().c_str());
        return false;
    }
    if (changed_ && storage_) ticket_ = storage_->replaced(kSettingsFileName);
    changed_ = false;
    return true;
}

}  // namespace tk
