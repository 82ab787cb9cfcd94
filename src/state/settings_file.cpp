/*
 * Holds the folder lock from before the file is read until the store attempt is over, and reports
 * on stderr a damaged file or a failed store.
 */
#include "state/settings_file.h"

#include <cstdio>

namespace tk {

SettingsFile::SettingsFile(const std::string& dataDir, Storage* storage) : storage_(storage) {
    lock_.emplace(dataDir);
    ini_.open(dataDir + "/" + kSettingsFileName);
    if (ini_.found() == IniStore::Found::damaged) damage_ = ini_.lastError();
}

SettingsFile::~SettingsFile() {
    if (!closed_) close();
}

bool SettingsFile::close() {
    closed_ = true;
    const bool stored = ini_.close();
    lock_.reset();
    if (!ini_.setAsideAs().empty())
        std::fprintf(stderr, "tapkeizer: %s; it is kept whole as %s and a fresh one is written\n", damage_.c_str(),
                     ini_.setAsideAs().c_str());
    if (!stored) {
        std::fprintf(stderr, "tapkeizer: settings not stored: %s\n", ini_.lastError().c_str());
        return false;
    }
    // Needs a successful store and at least one write call, so opening the file just to read
    // leaves the ticket at 0.
    if (changed_ && storage_) ticket_ = storage_->replaced(kSettingsFileName);
    changed_ = false;
    return true;
}

}  // namespace tk
