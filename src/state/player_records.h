#pragma once
// What "stats.json" keeps of one player and of one group of names that played together
// (player_stats.h reads, books and writes them; the achievements judge by them).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_tally.h"

namespace tk {

struct PlayerRecord {
    std::string name;
    std::int64_t seen = 0;
    std::int64_t played = 0, won = 0, sips = 0, coinsWon = 0, coinsLost = 0;
    std::array<std::int64_t, kTalliedCardKinds> cardsDone{}, cardsFailed{};
    std::array<std::int64_t, kTalliedMinigames> minigames{}, minigamesWon{};
    std::int64_t bestWalk = 0, beers = 0;
    std::int64_t perfectPours = 0;  // pour it: pours right on the line
    std::int64_t bombRun = 0;       // beer bomb: visits in a row without the bang in hand
    std::vector<std::string> badges;  // achievement ids, in the order they were earned

    bool has(std::string_view badge) const {
        return std::find(badges.begin(), badges.end(), badge) != badges.end();
    }
};

struct GroupRecord {
    std::vector<std::string> names;    // sorted byte for byte
    std::int64_t seen = 0;
    std::vector<std::string> results;  // the winners, oldest first, at most kGroupResults
};

}  // namespace tk
