#pragma once
// One owner of the saved game per data folder: the program that starts or continues a
// game takes the lease, "pauze.eigenaar" beside "pauze.dat", and from then on only it
// writes the snapshot and the saved-game flag. Another program on the same folder plays
// on, says once that it does not keep its game, and never writes either, so a game one
// program saved is never replaced by another's (a browser's tabs share their storage
// the same way, one tab owning it).
//
// The lease names its holder by process id, the process's start time and the system's
// boot, so a holder that ended (a crash, a kill, a reboot) has no lease any more: the
// next program to start or continue a game takes it over. A program that ends in order
// lets go of its lease. The lease is read and written under the folder's lock.
#include <string>

namespace tk {

class FolderLock;
class World;

inline constexpr const char* kLeaseFileName = "pauze.eigenaar";

// Takes the lease when it is free, lapsed or this program's already; false while
// another program that still runs holds it (or the folder's lock cannot be had).
bool takeSavedGameLease(const std::string& dataDir);

// Whether this program holds the lease, read under a lock of the folder the caller
// holds already (locks of one folder never nest).
bool holdsSavedGameLease(const std::string& dataDir, const FolderLock& lock);
// Whether the lease is free or lapsed, also under the caller's lock.
bool savedGameLeaseFree(const std::string& dataDir, const FolderLock& lock);

// Whether this program owns the saved game of its folder, under the folder's lock.
bool ownsSavedGame(World& world);

// True the first time it is asked while this program does not own the saved game, and
// never again in this run: the screens that say so say it once.
bool sayNotKeepingOnce(World& world);
// Whether it was said in this run.
bool notKeepingSaid(World& world);

// Lets go of the lease when this program holds it.
void releaseSavedGameLease(const std::string& dataDir);

}  // namespace tk
