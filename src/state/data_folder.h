#pragma once
// The game's own files in the data folder, and the tidying of the folder at the
// program's start.
#include <string>

namespace tk {

// Every file the game keeps from one run to the next ("data.ini", "pauze.dat", the house
// cards and the achievements), each written whole through the atomic writer. A front end
// whose folder is not durable (a browser) keeps each as a record of its own and puts them
// all back before the first frame; its list is this one (front_end_seam.h).
inline constexpr const char* kStoredFiles[] = {"data.ini", "pauze.dat", "kaarten.json", "stats.json"};
// Beside them, the saved game's lease (saved_game_lease.h), written the same way, which
// only says who holds the saved game now and is never kept elsewhere.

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
