/*
 * Keeps the lasting record of players and of groups that played together. When a game ends,
 * bookFinishedGame copies the names and the tally out of the shared state, then loads the book,
 * books the game in it and stores it again, all under one hold of the folder's lock. Between the
 * file and the book stand readStats, which takes a text whole or not at all, and statsText, which
 * writes what readStats expects. Players are known by name and groups by their sorted list of
 * names, so both depend on names being stored unchanged.
 */
#include "state/player_stats.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "engine/json_archive.h"
#include "storage/storage.h"
#include "typeset/utf8.h"
#include "engine/world.h"
#include "state/achievements.h"
#include "state/shared_state.h"
#include "state/versioned_json.h"

namespace tk {

namespace {

constexpr const char* kFormat = "tapkeizer-stats";
constexpr int kMaxDepth = 8;

using Json = nlohmann::json;

// Takes only a JSON integer from 0 to kMaxStat; 3.0 is a float and is refused. An unsigned number
// too large for long long turns negative in the conversion, as 18446744073709551615 becomes -1,
// and the test below refuses it. On failure out keeps its value.
bool readCount(const Json& j, const char* key, std::int64_t& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < 0 || v > kMaxStat) return false;
    out = v;
    return true;
}

// The length is checked on a reference to the stored string, so an overlong text is refused before
// it is copied. Marks of booked games, badge ids and the book's note pass through here too, and so
// share the limit of a name.
bool readName(const Json& j, std::string& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().size() > kMaxNameBytes) return false;
    out = j.get<std::string>();
    return true;
}

template <std::size_t N>
Json namedCounts(const std::array<std::int64_t, N>& counts, const std::array<std::string_view, N>& names) {
    Json j = Json::object();
    for (std::size_t i = 0; i < N; ++i) j[std::string(names[i])] = counts[i];
    return j;
}

// A count a file written before it existed does not hold: 0 then.
bool readLaterCount(const Json& j, const char* key, std::int64_t& out) {
    if (!j.contains(key)) {
        out = 0;
        return true;
    }
    return readCount(j, key, out);
}

// laterNames: names from that index on came later (the minigames for the whole table),
// and a file without them reads them as 0.
template <std::size_t N>
bool readNamedCounts(const Json& j, const char* key, std::array<std::int64_t, N>& counts,
                     const std::array<std::string_view, N>& names, std::size_t laterNames = N) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string name(names[i]);
        if (!(i >= laterNames ? readLaterCount(*it, name.c_str(), counts[i]) : readCount(*it, name.c_str(), counts[i])))
            return false;
    }
    return true;
}

// Every count that grows in bookGame goes through this, because readCount refuses a number above
// kMaxStat and one such count would make the whole file count as damaged. The sum is made first
// and cut afterwards.
std::int64_t capped(std::int64_t v) { return std::min(v, kMaxStat); }

// Keeps at most `limit` entries: the least recently seen go first.
template <typename T>
void keepRecent(std::vector<T>& v, std::size_t limit) {
    if (v.size() <= limit) return;
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.seen > b.seen; });
    v.resize(limit);
}

// The error is set before the checks it belongs to, so each early return already carries its
// message. It therefore holds a text after a success as well, and only the return value tells
// whether the player was taken.
bool readPlayer(const Json& j, PlayerRecord& p, std::string& error) {
    error = "a player that is not sound";
    // The key must be known to exist before j["name"] is used, since operator[] on a const Json
    // may not be asked for an absent key.
    if (!j.is_object() || !j.contains("name") || !readName(j["name"], p.name)) return false;
    error = "player \"" + p.name + "\" is not sound";
    if (!readCount(j, "seen", p.seen) || !readCount(j, "played", p.played) || !readCount(j, "won", p.won) ||
        !readCount(j, "sips", p.sips) || !readCount(j, "coinswon", p.coinsWon) ||
        !readCount(j, "coinslost", p.coinsLost) || !readCount(j, "bestwalk", p.bestWalk) ||
        !readCount(j, "beers", p.beers) || !readNamedCounts(j, "done", p.cardsDone, kTalliedCards) ||
        !readNamedCounts(j, "failed", p.cardsFailed, kTalliedCards) ||
        !readNamedCounts(j, "minigames", p.minigames, kTalliedMinigameScreens, kFirstTableMinigame) ||
        !readNamedCounts(j, "minigameswon", p.minigamesWon, kTalliedMinigameScreens, kFirstTableMinigame) ||
        !readLaterCount(j, "perfectpours", p.perfectPours) || !readLaterCount(j, "bombrun", p.bombRun))
        return false;
    // bookGame raises played for each game it books and won only along with it, so more wins than
    // games cannot come from booking.
    if (p.won > p.played) return false;
    const auto badges = j.find("badges");
    if (badges == j.end() || !badges->is_array() || badges->size() > kAchievementCount) return false;
    for (const auto& b : *badges) {
        // A badge this program does not know (a later one) is kept as it stands.
        std::string id;
        if (!readName(b, id)) return false;
        // A badge listed twice is taken once and does not make the player unsound.
        if (std::find(p.badges.begin(), p.badges.end(), id) == p.badges.end()) p.badges.push_back(id);
    }
    return true;
}

bool readGroup(const Json& j, GroupRecord& g, std::string& error) {
    error = "a group that is not sound";
    if (!j.is_object() || !readCount(j, "seen", g.seen)) return false;
    const auto names = j.find("names"), results = j.find("results");
    if (names == j.end() || !names->is_array() || names->size() > 6 || names->empty()) return false;
    if (results == j.end() || !results->is_array() || results->size() > kGroupResults) return false;
    for (const auto& n : *names) {
        std::string name;
        if (!readName(n, name)) return false;
        g.names.push_back(name);
    }
    // Groups are found by comparing whole lists with a sorted one, so a list stored out of order
    // would never be matched again.
    if (!std::is_sorted(g.names.begin(), g.names.end())) return false;
    for (const auto& r : *results) {
        std::string name;
        if (!readName(r, name)) return false;
        g.results.push_back(name);
    }
    return true;
}

// The key of a group: its bookable names, sorted and each once. Sorting has to come first, since
// std::unique drops only neighbours: Bo, An, Bo becomes An, Bo, Bo and then An, Bo. It is empty
// when every seat has a default or unusable name, and then there is nothing to book.
std::vector<std::string> groupOf(const FinishedGame& game) {
    std::vector<std::string> names;
    for (const auto& n : game.names)
        if (isBookableName(n)) names.push_back(n);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

// The pointer goes into the players vector, so it holds only until a player is added or the list
// is sorted or cut.
PlayerRecord* StatsBook::find(std::string_view name) {
    for (auto& p : players)
        if (p.name == name) return &p;
    return nullptr;
}

const PlayerRecord* StatsBook::find(std::string_view name) const {
    for (const auto& p : players)
        if (p.name == name) return &p;
    return nullptr;
}

// The names may come in any order, as the copy is sorted here. They are not filtered, though: a
// default name or a repeated one in the list finds nothing that bookGame stored, because groupOf
// leaves those out.
const GroupRecord* StatsBook::group(std::vector<std::string> names) const {
    std::sort(names.begin(), names.end());
    for (const auto& g : groups)
        if (g.names == names) return &g;
    return nullptr;
}

// Most wins first, then most games played, then the name: with 3 wins each, a player of 10 games
// stands before one of 5. The pointers go into this book's own players and last only as long as
// that list is unchanged.
std::vector<const PlayerRecord*> StatsBook::byWins() const {
    std::vector<const PlayerRecord*> out;
    for (const auto& p : players) out.push_back(&p);
    std::stable_sort(out.begin(), out.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
        if (a->won != b->won) return a->won > b->won;
        if (a->played != b->played) return a->played > b->played;
        return a->name < b->name;
    });
    return out;
}

bool isBookableName(std::string_view name) {
    // A name that is not whole UTF-8 (a cheat can type anything) could not be stored as
    // it stands, so it would come back as another name.
    if (name.empty() || name.size() > kMaxNameBytes || !isValidUtf8(name)) return false;
    // The comparison is exact, so "Player 1" is a default name but "player 1" is a name someone
    // chose.
    for (int seat = 1; seat <= kSeats; ++seat)
        if (name == "Player " + std::to_string(seat)) return false;
    return true;
}

// Changes the book in memory only; the caller loads it before and stores it after. Gives the
// badges newly earned, and an empty list also when the game was booked already or has no bookable
// name.
std::vector<EarnedBadge> bookGame(StatsBook& book, const FinishedGame& game) {
    // The mark makes a second booking of the same game do nothing. New marks go at the end and the
    // oldest is dropped at the front, so the list stays within the length readStats accepts. A
    // game without a mark is not checked and counts each time it is given.
    if (!game.tally.game.empty()) {
        if (std::find(book.booked.begin(), book.booked.end(), game.tally.game) != book.booked.end()) return {};
        book.booked.push_back(game.tally.game);
        if (book.booked.size() > kBookedMarks) book.booked.erase(book.booked.begin());
    }
    const std::vector<std::string> names = groupOf(game);
    if (names.empty()) return {};
    // The clock counts booked games, not time. Everyone in this game gets the same new value as
    // seen, higher than that of any earlier booking, and keepRecent goes by it.
    ++book.clock;
    const int players = static_cast<int>(game.names.size());
    // The winner is a seat number from 1 while names starts at 0, so seat 2 is names[1]. A number
    // outside the seats means no winner, and the range must be tested before the name is looked
    // up.
    const bool winnerBooked = game.winner >= 1 && game.winner <= players &&
                              isBookableName(game.names[static_cast<std::size_t>(game.winner - 1)]);

    // The group's result first, so that a rule on the group sees this game too. A game
    // won by a seat named by default is a result for no one in the group.
    GroupRecord* group = nullptr;
    for (auto& g : book.groups)
        if (g.names == names) group = &g;
    if (!group) {
        book.groups.push_back({names, 0, {}});
        // The groups are not added to again before keepRecent at the end, so this pointer stays
        // good through the whole seat loop.
        group = &book.groups.back();
    }
    group->seen = book.clock;
    if (winnerBooked) {
        group->results.push_back(game.names[static_cast<std::size_t>(game.winner - 1)]);
        if (group->results.size() > kGroupResults) group->results.erase(group->results.begin());
    }

    std::vector<EarnedBadge> earned;
    std::vector<std::string> done;  // a name on two seats is booked once, on the first
    for (int seat = 1; seat <= players; ++seat) {
        const std::string& name = game.names[static_cast<std::size_t>(seat - 1)];
        if (!isBookableName(name) || std::find(done.begin(), done.end(), name) != done.end()) continue;
        done.push_back(name);
        // Looked up anew for each seat, because adding a player can move the vector and leave a
        // pointer from an earlier seat dangling.
        PlayerRecord* p = book.find(name);
        if (!p) {
            book.players.push_back({});
            p = &book.players.back();
            p->name = name;
        }
        // The tally's seats are indexed by the seat number itself, unlike names, which is one
        // lower.
        const SeatTally& t = game.tally.seats[static_cast<std::size_t>(seat)];
        const bool won = seat == game.winner;
        p->seen = book.clock;
        p->played = capped(p->played + 1);
        if (won) p->won = capped(p->won + 1);
        p->sips = capped(p->sips + t.sips);
        p->coinsWon = capped(p->coinsWon + t.coinsWon);
        p->coinsLost = capped(p->coinsLost + t.coinsLost);
        for (std::size_t k = 0; k < t.cardsDone.size(); ++k) {
            p->cardsDone[k] = capped(p->cardsDone[k] + t.cardsDone[k]);
            p->cardsFailed[k] = capped(p->cardsFailed[k] + t.cardsFailed[k]);
        }
        for (std::size_t m = 0; m < t.played.size(); ++m) {
            p->minigames[m] = capped(p->minigames[m] + t.played[m]);
            p->minigamesWon[m] = capped(p->minigamesWon[m] + t.won[m]);
        }
        p->bestWalk = std::max<std::int64_t>(p->bestWalk, t.bestWalk);
        p->beers = capped(p->beers + t.beers);
        p->perfectPours = capped(p->perfectPours + t.perfectPours);
        // Bomb visits in a row without the bang in hand, across games: a game with a bang
        // in hand starts the run again from the visits after it.
        p->bombRun = capped(t.bombsHeld > 0 ? t.bombRun : p->bombRun + t.bombRun);
        // The facts are gathered after all counts of this seat are raised, so a rule judges totals
        // that include this game. Moving this up would give badges one game late.
        const AchievementFacts facts{t, won, players, *p, *group};
        for (int a = 0; a < kAchievementCount; ++a) {
            const Achievement& row = kAchievements[static_cast<std::size_t>(a)];
            // A badge already held is passed over before its rule is asked, so it is earned once
            // and not reported again.
            if (p->has(row.id) || !row.earned(facts)) continue;
            p->badges.emplace_back(row.id);
            earned.push_back({seat, a});
        }
    }
    // The winner's badges come first and the rest stay in seat order: badges of seats 1, 2, 3 with
    // winner 3 come out as 3, 1, 2.
    std::stable_partition(earned.begin(), earned.end(), [&](const EarnedBadge& b) { return b.seat == game.winner; });

    // The least recently seen names go first; those of this game are the most recent,
    // so the pointers above are not needed any more once this runs.
    keepRecent(book.players, kMaxPlayers);
    keepRecent(book.groups, kMaxGroups);
    return earned;
}

std::string statsText(const StatsBook& book) {
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = kStatsVersion;
    doc["clock"] = book.clock;
    doc["booked"] = book.booked;
    if (!book.note.empty()) doc["note"] = book.note;
    // Started as an array on purpose: a plain Json without entries would be written as null, and
    // readStats refuses a book whose players or groups are not a list.
    Json players = Json::array();
    for (const auto& p : book.players) {
        players.push_back({{"name", p.name},
                           {"seen", p.seen},
                           {"played", p.played},
                           {"won", p.won},
                           {"sips", p.sips},
                           {"coinswon", p.coinsWon},
                           {"coinslost", p.coinsLost},
                           {"done", namedCounts(p.cardsDone, kTalliedCards)},
                           {"failed", namedCounts(p.cardsFailed, kTalliedCards)},
                           {"minigames", namedCounts(p.minigames, kTalliedMinigameScreens)},
                           {"minigameswon", namedCounts(p.minigamesWon, kTalliedMinigameScreens)},
                           {"bestwalk", p.bestWalk},
                           {"beers", p.beers},
                           {"perfectpours", p.perfectPours},
                           {"bombrun", p.bombRun},
                           {"badges", p.badges}});
    }
    doc["players"] = std::move(players);
    Json groups = Json::array();
    for (const auto& g : book.groups) groups.push_back({{"names", g.names}, {"seen", g.seen}, {"results", g.results}});
    doc["groups"] = std::move(groups);
    return dumpJson(doc, 1);
}

// The book is built in a local and handed out only after the last check, so a caller never gets
// half of one. The size limits are those bookGame trims to, and going over one refuses the file
// instead of cutting it.
std::optional<StatsBook> readStats(const std::string& text, std::string& error) {
    static constexpr VersionedFormat kStatsFormat{kFormat,   kStatsVersion,       kStatsMaxBytes, kMaxDepth, 0, true,
                                                  "not a stats file", "stats "};
    const auto read = readVersionedJson(text, kStatsFormat, error);
    if (!read) return std::nullopt;
    const Json& doc = read->doc;
    StatsBook book;
    if (!readCount(doc, "clock", book.clock)) {
        error = "no clock";
        return std::nullopt;
    }
    const auto booked = doc.find("booked");
    if (booked == doc.end() || !booked->is_array() || booked->size() > kBookedMarks) {
        error = "no list of booked games";
        return std::nullopt;
    }
    for (const auto& b : *booked) {
        std::string mark;
        if (!readName(b, mark)) {
            error = "a booked game that is not a mark";
            return std::nullopt;
        }
        book.booked.push_back(mark);
    }
    // The note may be absent, as statsText leaves out an empty one, but if it is there it must be
    // a text.
    if (const auto note = doc.find("note"); note != doc.end() && !readName(*note, book.note)) {
        error = "a note that is not a text";
        return std::nullopt;
    }
    const auto players = doc.find("players"), groups = doc.find("groups");
    if (players == doc.end() || !players->is_array() || players->size() > kMaxPlayers) {
        error = "no list of players of a sound size";
        return std::nullopt;
    }
    if (groups == doc.end() || !groups->is_array() || groups->size() > kMaxGroups) {
        error = "no list of groups of a sound size";
        return std::nullopt;
    }
    for (const auto& j : *players) {
        PlayerRecord p;
        if (!readPlayer(j, p, error)) return std::nullopt;
        // find gives the first match, so a second record of the same name would never be booked
        // on; the file is refused instead of choosing between them.
        if (book.find(p.name)) {
            error = "player \"" + p.name + "\" twice";
            return std::nullopt;
        }
        book.players.push_back(std::move(p));
    }
    for (const auto& j : *groups) {
        GroupRecord g;
        if (!readGroup(j, g, error)) return std::nullopt;
        book.groups.push_back(std::move(g));
    }
    return book;
}

// A missing file gives an empty book and no problem. Where writable is set to false the file must
// not be written over, so a caller has to test it before storing.
StatsLoad loadStats(World& world) {
    StatsLoad out;
    const std::string path = world.dataPath(kStatsFileName);
    FileRead file = readStoredFile(path, kStatsMaxBytes);
    if (file.status == FileRead::Status::missing) return out;
    if (file.status != FileRead::Status::ok) {
        // Not a file that can be read (a folder, a device, far too large): it stays as it
        // is, and nothing is written over it.
        out.writable = false;
        out.problem = file.error;
        return out;
    }
    std::string error;
    if (auto book = readStats(file.data, error)) {
        out.book = std::move(*book);
        return out;
    }
    std::string asName, setAsideError;
    // Only once the damaged file has been put aside may a fresh book take its place. If that
    // fails, both errors are reported and the file is protected from writing.
    if (!setAsideDamagedFile(path, file.data, asName, setAsideError)) {
        out.writable = false;
        out.problem = error + "; " + setAsideError;
        return out;
    }
    // The browser keeps the copy as a record of its own.
    world.storage().replaced(asName.substr(asName.find_last_of('/') + 1));
    out.problem = error + ": kept as " + asName;
    // The note goes into the fresh book, so the next store writes down where the damaged file
    // went.
    out.book.note = asName.substr(asName.find_last_of('/') + 1);
    return out;
}

// Takes the caller's lock instead of locking for itself, because the lock must already have been
// held when the book was read. A ticket of 0 means nothing was stored, and the reason is printed
// here.
int storeStats(World& world, const StatsBook& book, const FolderLock& lock) {
    std::string error = lock.error();
    const int ticket = lock.held() ? world.storage().write(kStatsFileName, statsText(book), error) : 0;
    if (ticket == 0) std::fprintf(stderr, "tapkeizer: the stats were not stored: %s\n", error.c_str());
    return ticket;
}

BookedGame bookFinishedGame(World& world, int winner) {
    const SharedState& s = world.state();
    FinishedGame game;
    const int seats = s.seatsInPlay();
    for (int seat = 1; seat <= seats; ++seat) game.names.push_back(s.player[seat]);
    game.winner = winner;
    game.tally = s.tally;
    if (groupOf(game).empty()) return {};  // nobody to book: the file is left alone
    // Read, changed and written again under the data folder's lock, so another program
    // on the folder loses nothing of its own booking.
    const FolderLock lock(world.dataDir());
    if (!lock.held()) {
        std::fprintf(stderr, "tapkeizer: the stats were not stored: %s\n", lock.error().c_str());
        return {};
    }
    StatsLoad load = loadStats(world);
    if (!load.problem.empty()) std::fprintf(stderr, "tapkeizer: stats.json: %s\n", load.problem.c_str());
    if (!load.writable) return {};
    BookedGame booked;
    // For a game booked already this changes nothing and earns no badges, but the book is still
    // stored and a ticket given.
    booked.earned = bookGame(load.book, game);
    booked.ticket = storeStats(world, load.book, lock);
    // A badge of a game that was not booked would be claimed for nothing.
    if (booked.ticket == 0) booked.earned.clear();
    return booked;
}

}  // namespace tk
