#include "state/data_folder.h"

#include <string_view>

#include "storage/folder_lock.h"
#include "storage/leftover_files.h"

namespace tk {

namespace {
constexpr double kLeftoverAgeSeconds = 60;
}

void tidyDataFolder(const std::string& dataDir) {
    const FolderLock lock(dataDir);
    if (!lock.held()) return;  // another program may be writing: nothing is removed
    removeLeftoverTemporaries(dataDir, [](std::string_view base) {
        for (const char* own : kOwnDataFiles)
            if (base == own) return true;
        return false;
    }, kLeftoverAgeSeconds);
}

void tidyArtCache(const std::string& dataDir, const std::string& cacheDir) {
    const FolderLock lock(dataDir);
    if (!lock.held()) return;
    removeLeftoverTemporaries(cacheDir, [](std::string_view) { return true; }, kLeftoverAgeSeconds);
}

}  // namespace tk
