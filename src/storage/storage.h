#pragma once
// The data folder, and what becomes of a data file ("data.ini", "pauze.dat") after the
// core has replaced it there. On the desktop a file is on disk when its write returns.
// A browser keeps the folder in memory and copies each written file to its own storage
// afterwards, and whether that worked is known only later. So every write gets a
// ticket, and the core looks at the ticket's outcome in later frames: Save waits for
// the snapshot's, and sets the saved-game flag only once the snapshot is safe.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tk {

enum class Persistence { pending, persisted, failed };

class Storage {
public:
    // Told of every file the core replaced, with its ticket; the front end answers later
    // through settle(). Empty for a front end whose writes are durable when they return.
    using Persist = std::function<void(int ticket, const std::string& file)>;

    explicit Storage(std::string folder = ".", Persist persist = {});

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& file) const { return folder_ + "/" + file; }

    // Replaces file with data, atomically: afterwards the old or the new file is there,
    // never a mix. Gives the write's ticket, or 0 when it failed here and now (error says
    // why, and the old file is left as it was).
    int write(const std::string& file, const std::string& data, std::string& error);
    // A ticket for a file the core has just replaced by its own means (the INI store).
    int replaced(const std::string& file);

    // A ticket never given, or given so long ago that it was forgotten, reads as failed:
    // nothing is claimed safe that is not known to be.
    Persistence outcome(int ticket) const;
    // The front end's answer for a ticket; an answer for an unknown ticket is ignored.
    void settle(int ticket, bool persisted);
    int pendingCount() const;

private:
    static constexpr std::size_t kKeptOutcomes = 64;

    std::string folder_;
    Persist persist_;
    std::map<int, Persistence> tickets_;
    int nextTicket_ = 1;
};

}  // namespace tk
