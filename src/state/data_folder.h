#pragma once
// The game's own files in the data folder, and the tidying of the folder at the
// program's start.
#include <string>

namespace tk {

// Every file the game keeps in its data folder ("data.ini", "pauze.dat", the house cards
// and the achievements), each written whole through the atomic writer.
// The saved game's lease (saved_game_lease.h) is written the same way.
inline constexpr const char* kOwnDataFiles[] = {"data.ini", "pauze.dat", "kaarten.json", "stats.json", "pauze.eigenaar"};

// Removes, under the folder's lock, the temporary files that writes cut short (a crash,
// a kill) left of those files, once they are a minute old: a younger one may belong to
// a write still going on in another program; and so an empty set-aside copy
// (NAME.damaged-XXXXXX) that a kill left between claiming its name and moving the damaged
// file there. Anything else is left alone, a damaged file kept aside among them. Where
// the lock cannot be had, nothing is removed.
void tidyDataFolder(const std::string& dataDir);

// The same for the folder of rasterised art a front end keeps (every file there is one
// of the game's cache entries), under the data folder's lock: the temporary file of any
// entry, once a minute old.
void tidyArtCache(const std::string& dataDir, const std::string& cacheDir);

}  // namespace tk
