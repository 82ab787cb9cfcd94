/*
 * Removes leftover temporary files from the data folder and from the art cache, both under the
 * data folder's lock and with the same minimum age. A test on the base name decides which
 * leftovers may go.
 */
#include "state/data_folder.h"

#include <string_view>

#include "storage/folder_lock.h"
#include "storage/leftover_files.h"
#include "state/house_pack.h"
#include "state/player_stats.h"
#include "state/saved_game_lease.h"
#include "state/settings_file.h"
#include "state/snapshot.h"

namespace tk {

namespace {
constexpr double kLeftoverAgeSeconds = 60;

// The list names the files their own writers name.
constexpr bool storedFileIs(int i, std::string_view name) { return kStoredFiles[i] == name; }
// A stored file added or renamed on one side only stops the build here, before tidying could miss
// its leftovers.
static_assert(std::size(kStoredFiles) == 4 && storedFileIs(0, kSettingsFileName) && storedFileIs(1, kSnapshotFileName) &&
              storedFileIs(2, kHouseCardsFileName) && storedFileIs(3, kStatsFileName));
}  // namespace

void tidyDataFolder(const std::string& dataDir) {
    const FolderLock lock(dataDir);
    if (!lock.held()) return;  // another program may be writing: nothing is removed
    removeLeftoverTemporaries(dataDir, [](std::string_view base) {
        for (const char* own : kStoredFiles)
            if (base == own) return true;
        return base == kLeaseFileName;
    }, kLeftoverAgeSeconds);
}

void tidyArtCache(const std::string& dataDir, const std::string& cacheDir) {
    const FolderLock lock(dataDir);
    if (!lock.held()) return;
    // The cache has no fixed list of names, so every base name is accepted and only the age holds
    // a removal back.
    removeLeftoverTemporaries(cacheDir, [](std::string_view) { return true; }, kLeftoverAgeSeconds);
}

}  // namespace tk
