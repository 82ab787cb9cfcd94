/*
 * Replaces data files in one folder and keeps a ticket for each replacement. A ticket starts as
 * pending, or as persisted when there is no callback, and a pending one is settled once; later
 * answers change nothing. Both ways of replacing a file meet in replaced, and settle, outcome and
 * pendingCount work on the map it fills.
 */
#include "storage/storage.h"

#include <algorithm>

#include "storage/atomic_file.h"

namespace tk {

Storage::Storage(std::string folder, Persist persist) : folder_(std::move(folder)), persist_(std::move(persist)) {}

int Storage::write(const std::string& file, const std::string& data, std::string& error) {
    if (!writeFileAtomically(path(file), data, error)) return 0;
    return replaced(file);
}

int Storage::replaced(const std::string& file) {
    const int ticket = nextTicket_++;
    tickets_[ticket] = persist_ ? Persistence::pending : Persistence::persisted;
    // Old answers are forgotten; pending ones are kept until they are answered.
    for (auto it = tickets_.begin(); tickets_.size() > kKeptOutcomes && it != tickets_.end();) {
        if (it->second == Persistence::pending) ++it;
        else it = tickets_.erase(it);
    }
    // Called after the ticket is in the map, so a front end that calls settle from within the
    // callback finds it pending.
    if (persist_) persist_(ticket, file);
    return ticket;
}

Persistence Storage::outcome(int ticket) const {
    const auto it = tickets_.find(ticket);
    return it == tickets_.end() ? Persistence::failed : it->second;
}

void Storage::settle(int ticket, bool persisted) {
    const auto it = tickets_.find(ticket);
    if (it == tickets_.end() || it->second != Persistence::pending) return;
    it->second = persisted ? Persistence::persisted : Persistence::failed;
}

int Storage::pendingCount() const {
    return static_cast<int>(std::count_if(tickets_.begin(), tickets_.end(),
                                          [](const auto& t) { return t.second == Persistence::pending; }));
}

}  // namespace tk
