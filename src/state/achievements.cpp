/*
 * Decides which achievements a seat has earned in a finished game. kAchievements ties an id and a
 * badge image to a rule, a plain function that reads only the facts it is handed, so the rules can
 * run in any order and keep nothing between games. Some ask for a win first; the others can be
 * earned by a seat that lost.
 */
#include "state/achievements.h"

#include "state/player_records.h"

namespace tk {

namespace {

bool firstWin(const AchievementFacts& f) { return f.won; }
bool noRefill(const AchievementFacts& f) { return f.won && f.tally.refills == 0; }
bool minigameMaster(const AchievementFacts& f) { return f.tally.minigamesWonTotal() >= kMinigamesForMaster; }
bool cleanWalk(const AchievementFacts& f) { return f.tally.bestWalk >= kCleanWalkScore; }
bool beerNose(const AchievementFacts& f) { return f.tally.bestBeerRun >= kBeerRun; }
bool cleanSheet(const AchievementFacts& f) {
    // One completed card is required, so a win without a card completed does not count.
    return f.won && f.tally.cardsFailedTotal() == 0 && f.tally.cardsDoneTotal() >= 1;
}
bool fullTable(const AchievementFacts& f) { return f.players >= 6; }
bool regular(const AchievementFacts& f) { return f.record.played >= kGamesForRegular; }
bool hatTrick(const AchievementFacts& f) {
    const auto& r = f.group.results;
    if (!f.won || r.size() < static_cast<std::size_t>(kWinsInARow)) return false;
    // The size test above keeps this start from wrapping below zero. With four results it looks at
    // indexes 1 to 3, the last being this game's.
    for (std::size_t i = r.size() - kWinsInARow; i < r.size(); ++i)
        if (r[i] != f.record.name) return false;
    return true;
}
bool moneyBags(const AchievementFacts& f) { return f.tally.mostCoins >= kRichCoins; }
bool daredevil(const AchievementFacts& f) { return f.tally.cardsDone[0] >= kDaresForDaredevil; }
bool comeback(const AchievementFacts& f) { return f.won && f.tally.refills >= kRefillsForComeback; }
bool perfectPour(const AchievementFacts& f) { return f.tally.perfectPours >= 1; }
bool iceCold(const AchievementFacts& f) { return f.record.bombRun >= kBombRunForIceCold; }

}  // namespace

// The position of a row is what achievementIndex returns, so a row moved here must move in the
// language tables too.
const std::array<Achievement, kAchievementCount> kAchievements = {{
    {"first_win", "badge_crown", firstWin},
    {"no_refill", "badge_glass", noRefill},
    {"minigame_master", "badge_joystick", minigameMaster},
    {"clean_walk", "badge_line", cleanWalk},
    {"beer_nose", "badge_nose", beerNose},
    {"clean_sheet", "badge_cards", cleanSheet},
    {"full_table", "badge_table", fullTable},
    {"regular", "badge_stool", regular},
    {"hat_trick", "badge_hat", hatTrick},
    {"money_bags", "badge_coins", moneyBags},
    {"daredevil", "badge_flame", daredevil},
    {"comeback", "badge_phoenix", comeback},
    {"perfect_pour", "badge_tap", perfectPour},
    {"ice_cold", "badge_bomb", iceCold},
}};

int achievementIndex(std::string_view id) {
    for (int i = 0; i < kAchievementCount; ++i)
        if (kAchievements[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

}  // namespace tk
