#pragma once
// What one game comes to: its length, its winner, the sips, refills, cards and
// minigames of the evening, and the coins after every throw. A tally looks at the whole
// game after each frame (unlike the bot, it may see everything).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/card_kinds.h"
#include "state/screen_names.h"
#include "state/shared_state.h"

namespace tk {

class Game;

namespace sim {

// The minigames in the order of screens::kMinigames; from kPourIt on, for the whole table.
enum Minigame { kWalkTheLine, kWhereIsMyBeer, kPourIt, kBeerBomb, kCheers, kMinigames };
static_assert(kMinigames == screens::kMinigameCount, "a name for every minigame a visit picks");
inline constexpr const char* kMinigameNames[kMinigames] = {"walk the line", "where is my beer", "pour it", "beer bomb", "cheers"};
inline constexpr bool forTheTable(std::size_t m) { return m >= kPourIt; }
// The languages a game is played in: every catalog (text/catalog.h), in the order of
// their numbers. A game's language is its place among them from 1 (1 Dutch, 2 English,
// 3 German for the built-in ones); the settings hold that catalog's number.
int languageCount();
std::string languageName(int language);  // in English: "Dutch"
double languageNumber(int language);     // the settings' taal
int languageOf(double taal);             // 1 for a number without a catalog

struct MinigameTally {
    int visits = 0;
    int won = 0, lost = 0, both = 0;  // result panels shown: the win, the loss, or both
    // For the whole table: seats that took the sip or lost the coins, and the sips taken
    // by each place in the order of play (0 the thrower), with how often each place played.
    int sips = 0, coinsLost = 0;
    std::array<int, kSeats> winsByPosition{}, playedByPosition{};
};

// How long an evening takes at the table: the seconds each event costs in real play.
// The frames the bot plays are far quicker than people, so real time is modelled. A card
// costs what its kind's row says (card_kinds.h): act out the dare 60, tell the story or
// answer the question 45, the drinking challenge 40, read the minigame card and hand the
// device on 10.
struct TimeModel {
    double perThrow = 8;  // take the device, tap the die, watch the cap, pass it on
    double perSip = 5;    // a sip square: drink
    double perWalkTheLine = 30;
    double perWhereIsMyBeer = 15;
    double perPourItSeat = 10;  // each seat pours, the device goes on
    double perBeerBomb = 20;    // light it, pass it round, the bang
    double perCheers = 15;      // fingers down, wait for green, lift
};

struct GameResult {
    std::uint64_t seed = 0;
    int players = 0;
    int language = 1;    // 1 Dutch, 2 English, 3 German, and so on (languageName)
    int winner = 0;      // the winning seat, 0 when the game did not end
    int throws = 0;
    std::int64_t frames = 0;
    double seconds = 0;  // real play, by the time model
    SeatArray<int> sips{};     // sips taken from each seat's glass
    SeatArray<int> refills{};  // each seat's glass filled again after running out of coins
    std::vector<std::vector<int>> cards;  // [language - 1][row of the tally's card kinds]
    std::vector<int> houseCards;  // of those, the group's own cards, by the same rows
    std::array<int, kCardPackCount> packCards{};  // the built-in word cards drawn, by their pack
    std::array<MinigameTally, kMinigames> minigames{};
    tk::GameTally booked;  // what the game's own rules booked for the players' stats
};

// The coins of each seat summed over games, after each throw: the mean over the games
// still running tells how coins go over an evening. Whole numbers only, so sums from
// several threads add up to the same totals in any order.
struct CoinCurve {
    static constexpr int kMaxThrows = 400;
    std::vector<SeatArray<std::int64_t>> sums;  // [throw][seat]
    std::vector<std::int64_t> games;            // games that reached the throw

    void add(int throwIndex, const SharedState& s, int players);
    void merge(const CoinCurve& other);
};

class GameTally {
public:
    // Counts the cards of these kinds, each by its row.
    explicit GameTally(std::span<const CardKind> kinds = kCardKinds) : kinds_(kinds) {}
    void begin(Game& game, std::uint64_t seed, int players, CoinCurve* curve);
    void afterFrame(Game& game);
    bool over() const { return result_.winner != 0; }
    // The game so far, its time by the model.
    GameResult result(const TimeModel& model) const;

private:
    std::span<const CardKind> kinds_;
    GameResult result_;
    CoinCurve* curve_ = nullptr;
    SeatArray<double> glasBefore_{};
    int lastPanelId_ = 0;
    int visiting_ = -1;  // the minigame being played, or -1
    int tablePanelId_ = 0;  // the last result panel of a minigame for the whole table counted
    bool visitWon_ = false, visitLost_ = false;
};

}  // namespace sim
}  // namespace tk
