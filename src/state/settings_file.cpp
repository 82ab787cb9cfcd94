#include "state/settings_file.h"

#include <cstdio>

namespace tk {

SettingsFile::SettingsFile(const std::string& dataDir, Storage* storage) : storage_(storage) {
    ini_.open(dataDir + "/" + kSettingsFileName);
}

SettingsFile::~SettingsFile() {
    if (!closed_) close();
}

bool SettingsFile::close() {
    closed_ = true;
    if (ini_.close()) {
        if (changed_ && storage_) ticket_ = storage_->replaced(kSettingsFileName);
        changed_ = false;
        return true;
    }
    std::fprintf(stderr, "tapkeizer: settings not stored: %s\n", ini_.lastError().c_str());
    return false;
}

}  // namespace tk
