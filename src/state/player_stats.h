#pragma once
// "stats.json": what each player has done over all the games booked on this device,
// under the player's name as typed (compared byte for byte), and the last results of
// each group of names that played together.
//
// The file is one JSON object:
//   "format"   "tapkeizer-stats", so another file is never taken for one
//   "version"  kStatsVersion; a newer file is not read (it is set aside, see below)
//   "clock"    counts the games booked; a record's "seen" is the clock of its last game
//   "booked"   the marks of the last games booked, so a game continued twice books once
//   "note"     the name a damaged file was set aside under, until the screen showed it
//   "players"  [{"name", "seen", "played", "won", "sips", "coinswon", "coinslost",
//                "done": {card kind: n}, "failed": {...}, "minigames": {screen: n},
//                "minigameswon": {...}, "bestwalk", "beers", "perfectpours", "bombrun",
//                "badges": [achievement id]}]
//              (the three minigames for the whole table and the two counts after
//              "beers" came later: a file without them reads them as 0)
//   "groups"   [{"names": [sorted names], "seen", "results": [winner, ...]}] (last five)
// At most kMaxPlayers names and kMaxGroups groups are kept: the least recently seen go.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/game_tally.h"
#include "state/player_records.h"

namespace tk {

class World;
class FolderLock;

inline constexpr const char* kStatsFileName = "stats.json";
inline constexpr int kStatsVersion = 1;
inline constexpr std::size_t kMaxPlayers = 200;
inline constexpr std::size_t kMaxGroups = 200;
inline constexpr std::size_t kGroupResults = 5;
inline constexpr std::size_t kBookedMarks = 32;
inline constexpr std::size_t kStatsMaxBytes = 8u << 20;
inline constexpr std::int64_t kMaxStat = 1000000000;

struct StatsBook {
    std::int64_t clock = 0;
    std::vector<std::string> booked;
    std::string note;
    std::vector<PlayerRecord> players;
    std::vector<GroupRecord> groups;

    PlayerRecord* find(std::string_view name);
    const PlayerRecord* find(std::string_view name) const;
    const GroupRecord* group(std::vector<std::string> names) const;
    // The players, most wins first (then most games, then by name).
    std::vector<const PlayerRecord*> byWins() const;
};

// A name still as the set-up gives it ("Player 3") is no one's, and is not booked; nor
// is an empty one, or one that is not whole UTF-8 or longer than a stored name may be.
bool isBookableName(std::string_view name);

// One finished game, as the board knows it at the win.
struct FinishedGame {
    std::vector<std::string> names;  // by seat, 1.. the seats in play (index 0 is seat 1)
    int winner = 0;                  // the winning seat
    GameTally tally;
};

// A badge earned in a game.
struct EarnedBadge {
    int seat = 0;
    int achievement = 0;  // index into kAchievements
};

// Books a finished game: every bookable seat's stats, the group's result, the badges
// newly earned (given back, in seat order, the winner's first). A game whose mark was
// booked before books nothing.
std::vector<EarnedBadge> bookGame(StatsBook& book, const FinishedGame& game);

std::string statsText(const StatsBook& book);
// Reads the file's text; nullopt, with the reason, for anything that is not a whole,
// sound stats file of this version or an older one.
std::optional<StatsBook> readStats(const std::string& text, std::string& error);

// What loading "stats.json" from the data folder found.
struct StatsLoad {
    StatsBook book;
    bool writable = true;  // false: the file could not be read and must not be written over
    std::string problem;   // for stderr
};

// Loads the stats. A missing file gives an empty book. A damaged, foreign or newer one
// is set aside whole as "stats.json.damaged-XXXXXX" and an empty book begins, its note
// naming the copy. A file that cannot be read at all (not a regular file, too large)
// gives an empty book that must not be stored.
StatsLoad loadStats(World& world);
// Stores the book through the atomic writer, under the data folder's lock the caller
// holds (it read the book under it); gives the write's storage ticket, or 0 (and stderr)
// when it failed, a lock that could not be had among the reasons.
int storeStats(World& world, const StatsBook& book, const FolderLock& lock);

// A game booked at its win: the badges earned in it, and the ticket of the write that
// booked them (storage.h). Nothing was booked, and no badge is given, when the file could
// not be written.
struct BookedGame {
    std::vector<EarnedBadge> earned;
    int ticket = 0;
};

// The board's win: books the game running now into "stats.json".
BookedGame bookFinishedGame(World& world, int winner);

}  // namespace tk
