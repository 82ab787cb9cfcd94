#pragma once
// The achievements: each is earned once per player, judged when a game is booked on
// what the player did in that game and over all the games before. Their names and rules
// for the players are in the language tables (text/language_tables.h), in this order.
#include <array>
#include <string_view>

#include "state/game_tally.h"

namespace tk {

struct PlayerRecord;
struct GroupRecord;

// What a rule looks at: one seat in one finished game, its record with this game
// booked, and its group's results with this game's result last.
struct AchievementFacts {
    const SeatTally& tally;
    bool won = false;
    int players = 0;
    const PlayerRecord& record;
    const GroupRecord& group;
};

struct Achievement {
    std::string_view id;     // the name in "stats.json"
    std::string_view image;  // its badge's emblem in the asset manifest
    bool (*earned)(const AchievementFacts&);
};

// The thresholds of the rules, tuned with the simulator's figures.
inline constexpr int kMinigamesForMaster = 2;   // minigames won in one game
inline constexpr int kCleanWalkScore = 24;      // walk the line: the best a walk can score
inline constexpr int kBeerRun = 2;              // where is my beer: visits won in a row
inline constexpr int kRichCoins = 7;            // coins held at once
inline constexpr int kDaresForDaredevil = 4;    // dares completed in one game
inline constexpr int kRefillsForComeback = 3;   // refills in a game that is still won
inline constexpr int kGamesForRegular = 10;
inline constexpr int kWinsInARow = 3;           // in the same group
inline constexpr int kBombRunForIceCold = 10;   // beer bomb visits in a row without the bang in hand

inline constexpr int kAchievementCount = 14;
extern const std::array<Achievement, kAchievementCount> kAchievements;

// The index of an achievement id, -1 for none.
int achievementIndex(std::string_view id);

}  // namespace tk
