#pragma once
// What many games come to, told three ways: plain text tables, JSON for tools, and SVG
// charts that a browser opens (drawn here in a few lines of SVG each).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulator.h"
#include "state/achievements.h"

namespace tk::sim {

struct Spread {
    double mean = 0, median = 0, p10 = 0, p90 = 0, max = 0;
};

struct SeatLine {
    int wins = 0;
    double share = 0, low = 0, high = 0;  // win share with its 95% interval
    double sips = 0, refills = 0;         // per game
};

struct Report {
    SimOptions options;
    int finished = 0, unfinished = 0;
    Spread throws, frames, minutes;
    std::vector<int> throwsPerGame;  // finished games, in the order of their seeds
    GameResult longest;              // by throws
    std::array<SeatLine, 7> seats{};  // [seat]
    // [language - 1][row of kCardKinds], the kinds the simulated games play with.
    std::vector<std::vector<std::int64_t>> cards;
    std::vector<std::int64_t> houseCards;  // of those, the group's own, by the same rows
    std::array<std::int64_t, kCardPackCount> packCards{};  // the built-in word cards, by their pack
    std::array<MinigameTally, kMinigames> minigames{};
    int refills = 0;
    struct CoinPoint {
        int throwIndex = 0;
        std::int64_t games = 0;
        std::array<double, 7> mean{};  // [seat]
    };
    std::vector<CoinPoint> coins;  // every throw that enough games reached
    std::vector<GameResult> games;
    // Per achievement: the finished games in which some seat met its rule and the seats
    // that met it, judged as for players new to the game; and, the same players ("seat
    // 1" ...) playing every game in the order of the seeds, how many of them earned it
    // over the run and after how many games on average.
    std::array<int, kAchievementCount> badgeGames{};
    std::array<int, kAchievementCount> badgeSeats{};
    std::array<int, kAchievementCount> badgeEarned{};
    std::array<double, kAchievementCount> gamesToEarn{};
};

Report summarize(const SimOptions& options, const SimOutcome& outcome);
std::string textReport(const Report& r);
std::string jsonReport(const Report& r);
// Writes game_length.svg, win_share.svg, sips.svg and coins.svg into dir.
bool writePlots(const Report& r, const std::string& dir, std::string& error);

// The 95% Wilson interval of a share of k out of n.
void wilson(int k, int n, double& low, double& high);

}  // namespace tk::sim
